/*
 * Runs the caller's writer on a binary stream to path plus ".part", and removes that file again if
 * writing or renaming fails.
 */
#include "bravix/FileWrite.h"

#include <cstdio>
#include <fstream>
#include <locale>

namespace bravix {

bool writeTextFile(const std::string& path, const std::function<void(std::ostream&)>& write)
{
    if (path.empty())
        return false;
    const std::string temporary = path + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.imbue(std::locale::classic());
        write(out);
        // Buffered output can fail as late as the flush, so the stream is tested after it.
        out.flush();
        if (!out) {
            out.close();
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace bravix
