#pragma once
// A temporary folder for one test (or one benchmark run): created empty, removed
// with everything in it when the object goes, also files a test made unreadable.
// Header only, so that benchmarks can use it without the test libraries.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace qw_test_support {

class TempDir {
public:
    // A new folder below the system's temporary folder, named prefix-XXXXXX.
    // Raises std::runtime_error when it cannot be created.
    explicit TempDir(const std::string& prefix = "qw-test") {
        const std::string tmpl = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        std::vector<char> buf(tmpl.begin(), tmpl.end());
        buf.push_back('\0');
        if (mkdtemp(buf.data()) == nullptr) throw std::runtime_error("cannot create a temporary folder from " + tmpl);
        path_ = buf.data();
    }
    ~TempDir() {
        namespace fs = std::filesystem;
        std::error_code ec;
        fs::permissions(path_, fs::perms::owner_all, ec);
        for (auto it = fs::recursive_directory_iterator(path_, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            fs::permissions(it->path(), fs::perms::owner_all, ec);
        ec.clear();
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string File(const std::string& name) const { return path_ + "/" + name; }
    // Writes `bytes` into the file `name` of the folder; returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const {
        const std::string p = File(name);
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }

private:
    std::string path_;
};

}  // namespace qw_test_support
