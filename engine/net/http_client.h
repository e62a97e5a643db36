// HTTP GET and form POST, advanced by polling once per frame (see net.h for the folder's contract).
//
//   auto request = http.Get("https://example.org/news.txt");
//   ... each frame: http.Poll(); if (request->IsDone()) { use request->Error(), request->Text() }
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/url.h"

namespace pw {

class HttpClient;
struct CurlApi;

// One request. Created by HttpClient; read it until IsDone(). All calls are cheap and never block.
class HttpRequest {
public:
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;
    ~HttpRequest();

    bool IsDone() const { return done_; }
    // Empty on success; otherwise a readable reason: "connection refused", "timed out after 5 s",
    // "HTTP 404", "aborted", "unsupported URL scheme ...". Empty while the request runs.
    const std::string& Error() const { return error_; }
    bool Succeeded() const { return done_ && error_.empty(); }
    // The response body (also kept for HTTP errors: the server's error page).
    const std::string& Text() const { return body_; }
    // The HTTP status code, 0 until a response arrived (and for transport failures).
    int Status() const { return status_; }
    // Download progress in [0, 1]: 1 once done, 0 while the length is unknown.
    float Progress() const;
    // Stops the request at once; it reads as done with the error "aborted". No-op once done.
    void Abort();

    const std::string& Method() const { return method_; }
    const std::string& Url() const { return url_; }

private:
    friend class HttpClient;
    HttpRequest() = default;

    static size_t OnWrite(char* data, size_t size, size_t count, void* self);
    void Finish(std::string error);

    HttpClient* client_ = nullptr;  // null once finished or when the client is gone
    void* easy_ = nullptr;          // the CURL easy handle while running
    const CurlApi* curl_ = nullptr; // the client's libcurl, set with easy_
    std::string method_;
    std::string url_;
    std::string postBody_;          // libcurl reads the POST body from here while running
    std::string body_;
    std::string error_;
    std::vector<char> curlError_;   // CURLOPT_ERRORBUFFER
    size_t maxBodyBytes_ = 0;
    int64_t expectedBytes_ = -1;
    float timeoutSeconds_ = 0;
    int status_ = 0;
    bool done_ = false;
    bool tooLarge_ = false;
    bool hideUrl_ = false;
};

class HttpClient {
public:
    using FormFields = std::vector<std::pair<std::string, std::string>>;
    static constexpr size_t DefaultMaxBodyBytes = 8u * 1024u * 1024u;

    HttpClient();
    // Aborts every running request; handles kept elsewhere read as done with "aborted".
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // timeoutSeconds is real time for the whole transfer; 0 or less means no time-out.
    // Never returns null: a request that cannot start is returned already done, with its error.
    std::shared_ptr<HttpRequest> Get(const std::string& url, float timeoutSeconds = 30,
                                     UrlLog urlLog = UrlLog::Path);
    // application/x-www-form-urlencoded; names and values are escaped here, in the given order.
    std::shared_ptr<HttpRequest> PostForm(const std::string& url, const FormFields& fields,
                                          float timeoutSeconds = 30);

    // Advances every running request without blocking. Call once per frame.
    void Poll();
    void AbortAll();
    // Requests started and not yet done.
    size_t Running() const { return running_.size(); }

    // Applies to requests started afterwards.
    void SetMaxBodyBytes(size_t bytes) { maxBodyBytes_ = bytes; }
    size_t MaxBodyBytes() const { return maxBodyBytes_; }
    void SetUserAgent(std::string agent) { userAgent_ = std::move(agent); }

    // The url-encoded body PostForm sends for these fields ("a=1&b=x%20y").
    static std::string EncodeForm(const FormFields& fields);

private:
    friend class HttpRequest;
    std::shared_ptr<HttpRequest> Start(std::string method, const std::string& url,
                                       std::string postBody, float timeoutSeconds, UrlLog urlLog);
    static std::string Where(const HttpRequest& request);
    void Detach(HttpRequest& request);  // removes the easy handle from the multi handle
    void Complete(HttpRequest& request, int curlCode);

    void* multi_ = nullptr;  // CURLM*
    std::vector<std::shared_ptr<HttpRequest>> running_;
    size_t maxBodyBytes_ = DefaultMaxBodyBytes;
    std::string userAgent_ = "Propwash";
    bool globalInit_ = false;
    // libcurl, loaded by the first request (Ready); null before, or when it cannot load.
    bool Ready();
    bool tried_ = false;
    std::unique_ptr<CurlApi> curl_;
};

}  // namespace pw
