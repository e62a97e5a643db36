// The preference file: any bytes where the store expects its SQLite file. The store opens it,
// reads it, takes a write and a delete, saves and opens it again; it must never crash, and what
// it saved must read back.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"

namespace {

const std::string& Folder() {
    static const std::string dir = [] {
        std::string d = std::filesystem::temp_directory_path().string() + "/propwash-prefs-fuzz-" + std::to_string(getpid());
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static pw::Logger quiet;  // swallows the store's error lines
    quiet.SetStderr(false);
    pw::Logger::SetCurrent(&quiet);
    std::error_code ec;
    for (auto& entry : std::filesystem::directory_iterator(Folder(), ec)) std::filesystem::remove(entry.path(), ec);
    std::string path = Folder() + "/prefs.db";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    bool saved = false;
    {
        pw::PreferenceStore store;
        store.Open(path);
        store.SetInt("fuzz.int", 7);
        store.SetString("fuzz.text", "kept");
        store.DeleteKey("fuzz.gone");
        store.Flush();
        saved = store.IsOpen() && !store.Dirty();  // on a file, and the save went through
        store.Close();
        if (store.IsOpen()) __builtin_trap();
    }
    if (saved) {
        pw::PreferenceStore again;
        if (!again.Open(path) || again.GetInt("fuzz.int") != 7 || again.GetString("fuzz.text") != "kept") __builtin_trap();
    }
    return 0;
}
