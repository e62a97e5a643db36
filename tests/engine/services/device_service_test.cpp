/*
 * Tests DeviceService, which describes the machine to the game and opens addresses for it. A
 * settable machine id path and the overrides make its answers predictable. OpenMail and
 * OpenStorePage build an address that then shows up in LastOpenedUrl just as one given to OpenUrl
 * does. The tests follow opened addresses through a hook and the service's own list, and count log
 * lines with CapturedLog to see what was reported.
 */
#include "engine/services/device_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "support/captured_log.h"
#include "engine/net/md5.h"

namespace pw {
namespace {

// Holds a file with the given content for as long as the object lives. The process id in the name
// keeps test runs at the same time apart.
struct TempFile {
    std::filesystem::path path;
    TempFile(const std::string& name, const std::string& content)
        : path(std::filesystem::path(testing::TempDir()) / (name + "_" + std::to_string(getpid()))) {
        // The temporary stream closes at the end of the statement, so the content is in the file
        // before a service reads it.
        std::ofstream(path) << content;
    }
    ~TempFile() { std::filesystem::remove(path); }
};

// Both conditions are needed: the search finds no wrong character in an empty string either, so
// the length has to be checked as well.
bool IsLowerHex32(const std::string& s) {
    return s.size() == 32 && s.find_first_not_of("0123456789abcdef") == std::string::npos;
}

TEST(DeviceService, UniqueIdIsTheHashedMachineIdAndStable) {
    const std::string raw = "4f1c0e5d2b7a49c8a3e6d9f0b1c2d3e4";
    // The file ends with a newline, but the expected digest below is made from `raw` without it,
    // so the service has to strip it.
    TempFile machineId("machine-id", raw + "\n");
    DeviceService first;
    first.SetMachineIdPath(machineId.path.string());
    DeviceService second;
    second.SetMachineIdPath(machineId.path.string());
    const std::string id = first.UniqueId();
    EXPECT_TRUE(IsLowerHex32(id)) << id;
    EXPECT_EQ(id, Md5Hex("propwash/" + raw));
    EXPECT_NE(id, raw);
    EXPECT_NE(id, Md5Hex(raw));  // not the bare digest other programs could compute
    // The id must be the same when asked again and when another service reads the same file.
    EXPECT_EQ(first.UniqueId(), id);
    EXPECT_EQ(second.UniqueId(), id);
}

TEST(DeviceService, WithoutAMachineIdARandomIdIsMadeOnce) {
    DeviceService first;
    // A path to a missing file and an empty path both lead to a random id.
    first.SetMachineIdPath((std::filesystem::path(testing::TempDir()) / "no-such-machine-id").string());
    DeviceService second;
    second.SetMachineIdPath("");
    const std::string id = first.UniqueId();
    EXPECT_TRUE(IsLowerHex32(id)) << id;
    EXPECT_EQ(first.UniqueId(), id);
    // The random id belongs to the service object: it stays the same within one and differs
    // between two.
    EXPECT_NE(second.UniqueId(), id);
}

TEST(DeviceService, OverrideWins) {
    DeviceService device;
    // The override is returned as given; it is neither hashed nor required to look like a digest.
    device.SetUniqueIdOverride("test-device-7");
    EXPECT_EQ(device.UniqueId(), "test-device-7");
}

TEST(DeviceService, DescribesTheDeviceAndTakesOverrides) {
    DeviceService device;
    EXPECT_FALSE(device.Model().empty());
    // rfind with start position 0 can match only at the beginning, which makes this a prefix test.
    EXPECT_EQ(device.OperatingSystem().rfind("Linux ", 0), 0u) << device.OperatingSystem();
    EXPECT_EQ(device.PlatformName(), "Linux");
    EXPECT_TRUE(device.InternetReachable());
    device.SetModelOverride("Test Rig");
    device.SetOperatingSystemOverride("TestOS 1");
    device.SetPlatformName("Desktop");
    device.SetInternetReachable(false);
    EXPECT_EQ(device.Model(), "Test Rig");
    EXPECT_EQ(device.OperatingSystem(), "TestOS 1");
    EXPECT_EQ(device.PlatformName(), "Desktop");
    EXPECT_FALSE(device.InternetReachable());
}

TEST(DeviceService, OpensOnlyWebAndMailAddresses) {
    CapturedLog log;
    DeviceService device;
    std::vector<std::string> hooked;
    device.SetOpenUrlHook([&](const std::string& url) { hooked.push_back(url); });
    // The scheme decides, and its case does not matter. An address without a scheme is refused
    // along with the empty one.
    struct Case {
        const char* url;
        bool opens;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org/", true},
        {"HTTPS://EXAMPLE.ORG/", true},
        {"mailto:help@example.org", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"ftp://example.org/", false},
        {"example.org", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        const std::string before = device.LastOpenedUrl();
        // The log is shared by all the cases, so a refusal is measured as one error more than
        // before.
        int errors = log.logger.Count("", LogLevel::Error);
        EXPECT_EQ(device.OpenUrl(c.url), c.opens);
        if (c.opens) {
            EXPECT_EQ(device.LastOpenedUrl(), c.url);
            EXPECT_EQ(log.logger.Count(std::string("OpenURL: ") + c.url, LogLevel::Info), 1);
        } else {
            // A refused address must not replace the last one that was opened.
            EXPECT_EQ(device.LastOpenedUrl(), before);
            EXPECT_EQ(log.logger.Count("", LogLevel::Error), errors + 1);
        }
    }
    // The hook gets the accepted addresses in order and unchanged, with the upper-case one left as
    // it was.
    EXPECT_EQ(hooked, (std::vector<std::string>{"https://example.org/privacy", "http://example.org/",
                                                "HTTPS://EXAMPLE.ORG/", "mailto:help@example.org"}));
    EXPECT_EQ(device.OpenedUrls(), hooked);
}

TEST(DeviceService, AnAddressThatIsASettingOpensWithoutBeingLogged) {
    CapturedLog log;
    DeviceService device;
    EXPECT_TRUE(device.OpenUrl("mailto:feedback@example.org", UrlLog::Hidden));
    EXPECT_TRUE(device.OpenStorePage("https://store.example.org/app/1", UrlLog::Hidden));
    EXPECT_FALSE(device.OpenUrl("file:///home/secret", UrlLog::Hidden));
    EXPECT_EQ(device.OpenedUrls(), (std::vector<std::string>{"mailto:feedback@example.org", "https://store.example.org/app/1"}));
    // Hidden keeps the address out of the log but not out of OpenedUrls. The count is two because
    // the refused file address writes no such line, and the check for "secret" shows that its
    // error does not quote it either.
    EXPECT_EQ(log.logger.Count("OpenURL: (address not logged)", LogLevel::Info), 2);
    EXPECT_EQ(log.logger.Count("example.org"), 0);
    EXPECT_EQ(log.logger.Count("secret"), 0);
}

TEST(DeviceService, MailAddressEscapesSubjectAndBody) {
    // Reserved characters are percent-encoded so they cannot act as separators: "Hi & bye?"
    // becomes Hi%20%26%20bye%3F, and a newline becomes %0A. An empty subject or body leaves its
    // field out, and "mailto:" is added only when it is missing. An address that already has a "?"
    // gets the further fields with "&".
    struct Case {
        const char* address;
        const char* subject;
        const char* body;
        const char* url;
    } cases[] = {
        {"help@example.org", "Hi & bye?", "Line 1\nLine 2 = ok", "mailto:help@example.org?subject=Hi%20%26%20bye%3F&body=Line%201%0ALine%202%20%3D%20ok"},
        {"mailto:help@example.org", "Feedback", "", "mailto:help@example.org?subject=Feedback"},
        {"help@example.org", "", "", "mailto:help@example.org"},
        {"mailto:help@example.org?cc=x@example.org", "S", "B", "mailto:help@example.org?cc=x@example.org&subject=S&body=B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        CapturedLog log;
        DeviceService device;
        EXPECT_TRUE(device.OpenMail(c.address, c.subject, c.body));
        EXPECT_EQ(device.LastOpenedUrl(), c.url);
        EXPECT_EQ(log.logger.Count(std::string("OpenURL: ") + c.url, LogLevel::Info), 1);
    }
}

TEST(DeviceService, StorePageTakesAnAddressOrAnAppId) {
    CapturedLog log;
    DeviceService device;
    EXPECT_TRUE(device.OpenStorePage("https://store.example.org/app/42"));
    EXPECT_EQ(device.LastOpenedUrl(), "https://store.example.org/app/42");
    // Text that is not an address is taken as an app id and appended to this prefix.
    device.SetStoreUrlPrefix("https://store.example.org/details?id=");
    EXPECT_TRUE(device.OpenStorePage("com.example.game"));
    EXPECT_EQ(device.LastOpenedUrl(), "https://store.example.org/details?id=com.example.game");
    EXPECT_FALSE(device.OpenStorePage(""));
    EXPECT_FALSE(device.OpenMail("", "s", "b"));
    // One error comes from the empty store page and one from the empty mail address.
    EXPECT_EQ(log.logger.Count("", LogLevel::Error), 2);
}

}  // namespace
}  // namespace pw
