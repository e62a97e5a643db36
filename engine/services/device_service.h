// Device queries and the opening of web and mail addresses (see services.h). Headless, an opened
// address is an info line "OpenURL: <url>" and is recorded; a backend can add a real opener.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/net/url.h"

namespace pw {

class DeviceService {
public:
    // A stable id for this device: the MD5 (hex) of the machine id (/etc/machine-id) with an app
    // prefix, so the raw machine id never leaves; without one, a random id made once per service.
    // The App can keep that random id in the preference store and hand it back as an override.
    const std::string& UniqueId();
    void SetUniqueIdOverride(std::string id) { uniqueId_ = std::move(id); }
    void SetMachineIdPath(std::string path) { machineIdPath_ = std::move(path); uniqueId_.clear(); }

    // The hardware model (the firmware's product name, else the CPU architecture).
    std::string Model() const;
    void SetModelOverride(std::string model) { model_ = std::move(model); }
    // The operating system text from uname: "Linux 6.1.0-18-amd64 (x86_64)".
    std::string OperatingSystem() const;
    void SetOperatingSystemOverride(std::string os) { os_ = std::move(os); }

    const std::string& PlatformName() const { return platform_; }
    void SetPlatformName(std::string name) { platform_ = std::move(name); }

    bool InternetReachable() const { return reachable_; }
    void SetInternetReachable(bool on) { reachable_ = on; }

    // Opens an http, https or mailto address; other schemes are refused with an error line and
    // false. Logs "OpenURL: <url>", records it, and passes it to the opener hook when one is set.
    // With UrlLog::Hidden the lines do not name the address (a setting).
    bool OpenUrl(const std::string& url, UrlLog log = UrlLog::Path);
    // An http(s) address is opened as it is; anything else is taken as an app id and appended to
    // the store prefix.
    bool OpenStorePage(const std::string& appIdOrUrl, UrlLog log = UrlLog::Path);
    void SetStoreUrlPrefix(std::string prefix) { storePrefix_ = std::move(prefix); }
    // Opens "mailto:<address>?subject=...&body=..." with subject and body percent-escaped.
    bool OpenMail(const std::string& address, const std::string& subject, const std::string& body);
    static std::string MailUrl(const std::string& address, const std::string& subject,
                               const std::string& body);

    const std::string& LastOpenedUrl() const { return lastOpened_; }
    const std::vector<std::string>& OpenedUrls() const { return opened_; }
    // The platform's opener (the desktop backend); headless leaves it empty.
    void SetOpenUrlHook(std::function<void(const std::string& url)> hook) { openHook_ = std::move(hook); }

private:
    std::string uniqueId_;
    std::string machineIdPath_ = "/etc/machine-id";
    std::string model_;
    std::string os_;
    std::string platform_ = "Linux";
    std::string storePrefix_ = "https://store.propwash.invalid/app/";
    std::string lastOpened_;
    std::vector<std::string> opened_;
    std::function<void(const std::string&)> openHook_;
    bool reachable_ = true;
};

}  // namespace pw
