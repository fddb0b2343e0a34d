// A fresh folder under /tmp for one test, removed with everything in it when the test ends.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace anvil::testing {

/// Makes a unique folder under /tmp and removes it (after making it writable again) on destruction.
class TempFolder {
public:
    TempFolder()
    {
        char pattern[] = "/tmp/kw-test-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) path_ = made;
    }
    ~TempFolder()
    {
        if (path_.empty()) return;
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            if (entry.is_directory(error)) ::chmod(entry.path().c_str(), 0700);
        }
        ::chmod(path_.c_str(), 0700);
        std::filesystem::remove_all(path_, error);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    [[nodiscard]] bool ok() const { return !path_.empty(); }
    [[nodiscard]] const std::string& path() const { return path_; }
    /// The path of name inside the folder.
    [[nodiscard]] std::string file(const std::string& name) const { return path_ + "/" + name; }

    /// Makes the folder name (and any folders above it) inside the folder.
    void mkdirs(const std::string& name) const
    {
        std::error_code error;
        std::filesystem::create_directories(file(name), error);
    }
    void write(const std::string& name, const std::string& bytes) const
    {
        std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
        out << bytes;
    }
    [[nodiscard]] std::string read(const std::string& name) const
    {
        std::ifstream in(file(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    [[nodiscard]] bool exists(const std::string& name) const
    {
        std::error_code error;
        return std::filesystem::exists(file(name), error);
    }

private:
    std::string path_;
};

} // namespace anvil::testing
