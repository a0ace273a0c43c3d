#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

// A fresh folder under the system's temp folder, removed with everything in it at the end of the test.
class ScriptTestFolder {
public:
    ScriptTestFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "verdigo_script_XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path_ = pattern;
    }
    ~ScriptTestFolder() { std::filesystem::remove_all(path_); }
    ScriptTestFolder(const ScriptTestFolder&) = delete;
    ScriptTestFolder& operator=(const ScriptTestFolder&) = delete;

    // Writes `text` to `relative` (creating folders) and returns the file's full path.
    std::string Write(const std::string& relative, const std::string& text) const
    {
        const std::filesystem::path file = path_ / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
        return file.string();
    }

    std::string Path(const std::string& relative) const { return (path_ / relative).string(); }

    // The bytes of `relative`; empty when there is no such file.
    std::string Read(const std::string& relative) const
    {
        std::ifstream file(path_ / relative, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

private:
    std::filesystem::path path_;
};
