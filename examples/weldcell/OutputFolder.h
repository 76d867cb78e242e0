#pragma once

#include <filesystem>
#include <functional>
#include <string>

// The folder the program writes its results to. Every file is written under
// a temporary name beside its final one and renamed once it is complete, so
// a file found under a final name is whole; a failed write leaves nothing
// behind under either name.
class OutputFolder {
public:
    // Creates the folder when it is missing; StepError when it cannot.
    explicit OutputFolder(std::filesystem::path dir);

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path path(const std::string& name) const { return dir_ / name; }

    // Calls write(temporary path); when it returns true and the file is
    // there, renames it to `name`. Otherwise removes the temporary file and
    // throws StepError naming `name`.
    void write(const std::string& name, const std::function<bool(const std::string&)>& write) const;
    void writeText(const std::string& name, const std::string& text) const;

private:
    std::filesystem::path dir_;
};
