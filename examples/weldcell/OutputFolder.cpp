/*
 * Gives each writer a temporary path and renames the result into place, with writeText as the
 * ready-made writer for plain text.
 */
#include "OutputFolder.h"

#include <fstream>
#include <system_error>

#include "HostErrors.h"

OutputFolder::OutputFolder(std::filesystem::path dir) : dir_(std::move(dir))
{
    std::error_code error;
    std::filesystem::create_directories(dir_, error);
    // An existing folder is no error for create_directories; the second test turns down a path
    // that is something else.
    if (error || !std::filesystem::is_directory(dir_))
        throw StepError("cannot create the output folder '" + dir_.string() + "'");
}

void OutputFolder::write(const std::string& name, const std::function<bool(const std::string&)>& write) const
{
    // Same folder, so the rename is atomic; the extension stays last, since
    // some writers choose the format by it.
    const std::filesystem::path final = path(name);
    const std::filesystem::path partial = path(".partial-" + name);
    std::error_code error;
    bool written = false;
    try {
        written = write(partial.string()) && std::filesystem::is_regular_file(partial);
    } catch (...) {
        // The error_code overload does not throw on a failed removal, so the writer's own
        // exception is the one passed on.
        std::filesystem::remove(partial, error);
        throw;
    }
    if (written)
        std::filesystem::rename(partial, final, error);
    if (!written || error) {
        std::filesystem::remove(partial, error);
        throw StepError("could not write '" + final.string() + "'");
    }
}

void OutputFolder::writeText(const std::string& name, const std::string& text) const
{
    write(name, [&text](const std::string& file) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing flushes the last buffered bytes, so a full disk shows up in fail() below.
        out.close();
        return !out.fail();
    });
}
