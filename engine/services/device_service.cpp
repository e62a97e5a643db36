/*
 * Answers questions about the device and hands links to a hook. Values set on the service come
 * before those read from the system, and a source that cannot be read gives an empty string that
 * leads on to the next fallback. Store pages and mails are turned into URLs that all pass through
 * OpenUrl, so its scheme check covers them too.
 */
#include "engine/services/device_service.h"

#include <sys/utsname.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/log.h"
#include "engine/net/md5.h"
#include "engine/net/url.h"

namespace pw {

namespace {

std::string Trimmed(std::string text) {
    const char* space = " \t\r\n";
    size_t first = text.find_first_not_of(space);
    // Text of nothing but blanks comes back empty, which callers treat like a missing file.
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

std::string ReadFirstLine(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    if (in) std::getline(in, line);
    return Trimmed(line);
}

// Eight words of four hex digits make 32, the length of an MD5 in hex, so both kinds of id look
// alike. Only the low 16 bits of a word are used, lowest digit first: 0x1234 adds "4321".
std::string RandomHexId() {
    std::random_device device;
    std::string id;
    constexpr char Hex[] = "0123456789abcdef";
    for (int i = 0; i < 8; ++i) {
        uint32_t word = device();
        for (int nibble = 0; nibble < 4; ++nibble) id += Hex[(word >> (nibble * 4)) & 15];
    }
    return id;
}

}  // namespace

const std::string& DeviceService::UniqueId() {
    // Worked out once and then kept. This matters for the random id, which would otherwise differ
    // on each call; it is not saved to disk here.
    if (!uniqueId_.empty()) return uniqueId_;
    std::string machineId = machineIdPath_.empty() ? std::string() : ReadFirstLine(machineIdPath_);
    // Hashed with an app prefix: the raw machine id never leaves, and other programs that hash
    // the same machine id get other values.
    uniqueId_ = machineId.empty() ? RandomHexId() : Md5Hex("propwash/" + machineId);
    return uniqueId_;
}

std::string DeviceService::Model() const {
    if (!model_.empty()) return model_;
    std::string product = ReadFirstLine("/sys/class/dmi/id/product_name");
    if (!product.empty()) return product;
    utsname names{};
    if (uname(&names) == 0) return names.machine;
    return "unknown";
}

std::string DeviceService::OperatingSystem() const {
    if (!os_.empty()) return os_;
    utsname names{};
    // Without uname the platform name is the best answer left.
    if (uname(&names) != 0) return platform_;
    std::ostringstream text;
    text << names.sysname << ' ' << names.release << " (" << names.machine << ')';
    return text.str();
}

bool DeviceService::OpenUrl(const std::string& url, UrlLog log) {
    std::string scheme = UrlScheme(url);
    // A refused URL returns before the lines below, so it is neither recorded nor passed to the
    // hook.
    if (scheme != "http" && scheme != "https" && scheme != "mailto") {
        Log::Error("OpenURL refused (only http, https and mailto): " + UrlForLog(url, log));
        return false;
    }
    Log::Info("OpenURL: " + (log == UrlLog::Hidden ? UrlForLog(url, log) : url));
    // Recorded before the hook runs, and also when no hook is set; true means accepted, not that
    // something opened.
    lastOpened_ = url;
    opened_.push_back(url);
    if (openHook_) openHook_(url);
    return true;
}

bool DeviceService::OpenStorePage(const std::string& appIdOrUrl, UrlLog log) {
    std::string scheme = UrlScheme(appIdOrUrl);
    // Only web addresses pass through unchanged. Other text, even with another scheme, is taken as
    // an app id and escaped behind the store prefix.
    if (scheme == "http" || scheme == "https") return OpenUrl(appIdOrUrl, log);
    if (appIdOrUrl.empty()) {
        Log::Error("OpenStorePage: empty app id");
        return false;
    }
    return OpenUrl(storePrefix_ + UrlEscape(appIdOrUrl), log);
}

std::string DeviceService::MailUrl(const std::string& address, const std::string& subject, const std::string& body) {
    // The address may come with its scheme already ("mailto:help@example.org").
    std::string url = UrlScheme(address) == "mailto" ? address : "mailto:" + address;
    // An address may bring its own query, such as "?cc=...", and then the subject has to join with
    // '&'.
    char separator = url.find('?') == std::string::npos ? '?' : '&';
    if (!subject.empty()) {
        url += separator + std::string("subject=") + UrlEscape(subject);
        separator = '&';
    }
    // Uses whichever separator is due: '?' when the body is the first field, '&' after a subject,
    // as in "?subject=Hi&body=Yo".
    if (!body.empty()) url += separator + std::string("body=") + UrlEscape(body);
    return url;
}

bool DeviceService::OpenMail(const std::string& address, const std::string& subject, const std::string& body) {
    // Tested before MailUrl, which would turn an empty address into a bare "mailto:" that OpenUrl
    // accepts.
    if (address.empty() || address == "mailto:") {
        Log::Error("OpenMail: empty address");
        return false;
    }
    return OpenUrl(MailUrl(address, subject, body));
}

}  // namespace pw
