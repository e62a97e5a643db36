/*
 * Runs HTTP GET and form POST transfers on one libcurl multi handle, moved forward by Poll without
 * waiting. Start builds a request, gives it an easy handle and puts it in running_, which shares
 * ownership with the caller. Poll lets libcurl work, during which OnWrite collects the body, and
 * passes each finished transfer to Complete. Complete and Abort both take the handle away with
 * Detach, mark the request with Finish and then drop it from running_. A request that fails to
 * start comes back already finished, with its error set.
 */
#include "engine/net/http_client.h"

#include "engine/net/curl_api.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"

namespace pw {

namespace {

CURL* Easy(void* handle) { return static_cast<CURL*>(handle); }

// %g drops trailing zeros: 2.0 gives "2" and 2.5 gives "2.5".
std::string SecondsText(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", double(seconds));
    return text;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool ContainsNoCase(std::string_view text, std::string_view needle) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; };
    return std::search(text.begin(), text.end(), needle.begin(), needle.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

}  // namespace

// ---- HttpRequest -------------------------------------------------------------------------------

HttpRequest::~HttpRequest() {
    // The client holds every running request, so a running one is never destroyed here; this
    // only guards against a handle left behind by a failed start.
    if (easy_) curl_->easy_cleanup(Easy(easy_));
}

// A finished request reports 1 even if it failed or was aborted; an unknown length reports 0.
float HttpRequest::Progress() const {
    if (done_) return 1.0f;
    if (!easy_) return 0.0f;
    curl_off_t length = -1;
    if (curl_->easy_getinfo(Easy(easy_), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length <= 0)
        return 0.0f;
    // body_ holds decoded bytes while the length is that of the encoded transfer, so a compressed
    // response can pass it: 300 bytes against a length of 100 would give 3, capped to 1.
    return std::min(1.0f, float(double(body_.size()) / double(length)));
}

void HttpRequest::Abort() {
    if (done_) return;
    // Copied because Finish clears client_, which is still needed for the erase below.
    HttpClient* client = client_;
    if (client) client->Detach(*this);
    Finish("aborted");
    // Last: this may drop the client's reference to the request.
    if (client) {
        std::erase_if(client->running_, [this](const std::shared_ptr<HttpRequest>& r) { return r.get() == this; });
    }
}

size_t HttpRequest::OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    size_t bytes = size * count;
    // A chunk that would pass the limit is dropped whole; a body of exactly maxBodyBytes_ is
    // accepted. tooLarge_ lets Complete tell this stop from other write errors.
    if (request->body_.size() + bytes > request->maxBodyBytes_) {
        request->tooLarge_ = true;
        return 0;  // makes libcurl stop the transfer with CURLE_WRITE_ERROR
    }
    request->body_.append(data, bytes);
    return bytes;
}

// Does not free the easy handle: callers detach or clean it up first.
void HttpRequest::Finish(std::string error) {
    done_ = true;
    error_ = std::move(error);
    client_ = nullptr;
}

// ---- HttpClient --------------------------------------------------------------------------------

HttpClient::HttpClient() = default;

bool HttpClient::Ready() {
    // One attempt per client: after a failure, later requests fail at once without loading or
    // logging again.
    if (tried_) return multi_ != nullptr;
    tried_ = true;
    auto api = std::make_unique<CurlApi>();
    std::string why;
    if (!api->Load(why)) {
        Log::Error("HTTP: " + why);
        return false;
    }
    curl_ = std::move(api);
    // Reference-counted inside libcurl (and thread-safe since 7.84): pairs with the cleanup below.
    globalInit_ = curl_->global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (!globalInit_) Log::Error("HTTP: libcurl could not be initialised");
    multi_ = curl_->multi_init();
    if (!multi_) Log::Error("HTTP: libcurl multi handle could not be created");
    return multi_ != nullptr;
}

// The order matters: easy handles must leave the multi handle before it is cleaned up, and global
// cleanup comes last. Requests that callers still hold have no easy handle by then, so their
// destructors do not use curl_.
HttpClient::~HttpClient() {
    AbortAll();
    if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
    if (globalInit_) curl_->global_cleanup();
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url, float timeoutSeconds, UrlLog urlLog) {
    return Start("GET", url, {}, timeoutSeconds, urlLog);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const FormFields& fields,
                                                  float timeoutSeconds) {
    return Start("POST", url, EncodeForm(fields), timeoutSeconds, UrlLog::Path);
}

// Escaping both parts keeps a literal & or = in a value from being read as a separator. Fields (a,
// 1) and (b, 2) give "a=1&b=2".
std::string HttpClient::EncodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += UrlEscape(name);
        body += '=';
        body += UrlEscape(value);
    }
    return body;
}

// Log lines are built from this text rather than from url_, so that hideUrl_ is respected. Needs
// method_, url_ and hideUrl_ to be set.
std::string HttpClient::Where(const HttpRequest& request) {
    return request.method_ + " " + UrlForLog(request.url_, request.hideUrl_ ? UrlLog::Hidden : UrlLog::Path);
}

std::shared_ptr<HttpRequest> HttpClient::Start(std::string method, const std::string& url, std::string postBody,
                                               float timeoutSeconds, UrlLog urlLog) {
    std::shared_ptr<HttpRequest> request(new HttpRequest());
    request->method_ = std::move(method);
    request->url_ = url;
    request->postBody_ = std::move(postBody);
    request->maxBodyBytes_ = maxBodyBytes_;
    request->timeoutSeconds_ = timeoutSeconds;
    request->hideUrl_ = urlLog == UrlLog::Hidden;
    const std::string where = Where(*request);

    // Checked before Ready(), so a URL with another scheme never causes libcurl to be loaded.
    std::string scheme = UrlScheme(url);
    if (scheme != "http" && scheme != "https") {
        request->Finish(scheme.empty() ? "not an http or https URL"
                                       : "unsupported URL scheme '" + scheme + "' (only http and https)");
        Log::Error("HTTP " + where + ": " + request->error_);
        return request;
    }
    CURL* easy = Ready() ? curl_->easy_init() : nullptr;
    if (!easy) {
        request->Finish("the HTTP client is not available");
        Log::Error("HTTP " + where + ": " + request->error_);
        return request;
    }
    request->easy_ = easy;
    request->curl_ = curl_.get();
    // libcurl writes its error text here during the transfer, so the buffer belongs to the
    // request. The zero fill makes it read as empty when nothing is written.
    request->curlError_.assign(CURL_ERROR_SIZE, '\0');

    bool ok = true;
    // Gathers the results of all the options into ok, which is tested once before the handle is
    // added.
    auto set = [&](CURLcode code) { ok = ok && code == CURLE_OK; };
    set(curl_->easy_setopt(easy, CURLOPT_URL, request->url_.c_str()));
    set(curl_->easy_setopt(easy, CURLOPT_PRIVATE, request.get()));
    set(curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpRequest::OnWrite));
    set(curl_->easy_setopt(easy, CURLOPT_WRITEDATA, request.get()));
    set(curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, request->curlError_.data()));
    set(curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L));
    set(curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 10L));
    set(curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBodyBytes_)));
    set(curl_->easy_setopt(easy, CURLOPT_USERAGENT, userAgent_.c_str()));
    set(curl_->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, ""));  // every encoding libcurl decodes
    if (timeoutSeconds > 0) {
        // Rounded up and kept at 1 or more, because libcurl takes 0 as no timeout: 0.0002 s
        // becomes 1 ms. A timeout of zero or less skips this and sets no limit.
        long ms = long(std::ceil(double(timeoutSeconds) * 1000.0));
        set(curl_->easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, ms)));
    }
    if (request->method_ == "POST") {
        // libcurl reads the body from the request while it runs; postBody_ does not change.
        set(curl_->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request->postBody_.size())));
        set(curl_->easy_setopt(easy, CURLOPT_POSTFIELDS, request->postBody_.c_str()));
    }
    if (!ok || curl_->multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
        curl_->easy_cleanup(easy);
        // Cleared so that the request's destructor does not clean up the same handle again.
        request->easy_ = nullptr;
        request->Finish("the request could not be set up");
        Log::Error("HTTP " + where + ": " + request->error_);
        return request;
    }
    // Set only once the handle is in the multi handle, so Abort detaches through the client just
    // for requests that really started. The transfer itself moves on in Poll.
    request->client_ = this;
    running_.push_back(request);
    Log::Debug("HTTP " + where);
    return request;
}

void HttpClient::Poll() {
    if (running_.empty() || !multi_) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int stillRunning = 0;
    CURLMcode code = curl_->multi_perform(multi, &stillRunning);
    if (code != CURLM_OK) Log::Error(std::string("HTTP: ") + curl_->multi_strerror(code));
    int left = 0;
    while (CURLMsg* message = curl_->multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        HttpRequest* request = nullptr;
        curl_->easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &request);
        // The result is copied out as an argument because Complete removes the handle, after which
        // libcurl's message is no longer valid.
        if (request) Complete(*request, int(message->data.result));
    }
}

void HttpClient::AbortAll() {
    // Abort() erases from running_: work on a copy, which also keeps each request alive.
    auto requests = running_;
    for (auto& request : requests) request->Abort();
    running_.clear();
}

// The handle must leave the multi handle before cleanup. Clearing easy_ makes a second call do
// nothing.
void HttpClient::Detach(HttpRequest& request) {
    if (!request.easy_) return;
    if (multi_) curl_->multi_remove_handle(static_cast<CURLM*>(multi_), Easy(request.easy_));
    curl_->easy_cleanup(Easy(request.easy_));
    request.easy_ = nullptr;
}

// Status and OS error are read first, since Detach frees the handle that holds them.
void HttpClient::Complete(HttpRequest& request, int curlCode) {
    long status = 0;
    curl_->easy_getinfo(Easy(request.easy_), CURLINFO_RESPONSE_CODE, &status);
    request.status_ = int(status);
    long osError = 0;
    curl_->easy_getinfo(Easy(request.easy_), CURLINFO_OS_ERRNO, &osError);
    const std::string detail(request.curlError_.data());
    Detach(request);

    auto result = CURLcode(curlCode);
    std::string error;
    // Tested first because a stop by OnWrite arrives as a plain write error.
    // CURLE_FILESIZE_EXCEEDED is libcurl's own refusal under the same limit.
    if (request.tooLarge_ || result == CURLE_FILESIZE_EXCEEDED) {
        error = "response larger than " + std::to_string(request.maxBodyBytes_) + " bytes";
    } else if (result == CURLE_OK) {
        // libcurl counts any complete response as success, so a 404 becomes the error "HTTP 404"
        // here; its status and body stay in the request.
        if (status >= 400) error = "HTTP " + std::to_string(status);
    } else if (result == CURLE_OPERATION_TIMEDOUT) {
        error = "timed out after " + SecondsText(request.timeoutSeconds_) + " s";
    } else if (result == CURLE_COULDNT_CONNECT) {
        error = (osError == ECONNREFUSED || ContainsNoCase(detail, "refused")) ? "connection refused"
                                                                              : "could not connect to the server";
    } else if (result == CURLE_COULDNT_RESOLVE_HOST) {
        error = "could not resolve the host name";
    } else if (result == CURLE_UNSUPPORTED_PROTOCOL) {
        error = "unsupported protocol (only http and https)";
    } else if (result == CURLE_TOO_MANY_REDIRECTS) {
        error = "too many redirects";
    } else {
        error = curl_->easy_strerror(result);
        if (!detail.empty()) error += " (" + detail + ")";
    }

    const std::string where = Where(request);
    if (!error.empty()) Log::Warning("HTTP " + where + " failed: " + error);
    // Keep the request alive while it finishes, then drop the client's reference.
    std::shared_ptr<HttpRequest> keep;
    for (auto& r : running_) {
        if (r.get() == &request) keep = r;
    }
    request.Finish(std::move(error));
    std::erase_if(running_, [&](const std::shared_ptr<HttpRequest>& r) { return r.get() == &request; });
}

}  // namespace pw
