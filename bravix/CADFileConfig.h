#pragma once

#include <cstdint>
#include <string>

// Files and settings of the CAD side of the application. The weld-parameter
// path can be set with the environment variable WELDCELL_WELD_PARAM_FILE.
class TCADFileConfig {
public:
    std::string projectDir; // where projects are opened and saved
    std::string modelDir; // CAD models to import
    std::string exportDir; // OBJ and image exports
    std::string weldParamFile; // default weld parameters, written by the seams
    std::string robotDir; // robot and tool descriptions
    std::string fixtureDir; // fixture and bench models
    std::string tempDir; // scratch files
    std::string logDir; // host logs
    std::int32_t version = 1; // configuration format version
    std::int32_t maxRecentFiles = 10;
    std::int32_t autoSaveMinutes = 0; // 0: no automatic saving

    // The defaults, with the environment's override applied.
    static TCADFileConfig defaults();
};

extern TCADFileConfig G_CADFileConfig;
