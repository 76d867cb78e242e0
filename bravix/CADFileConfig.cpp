/*
 * Supplies the default settings and the global configuration, which reads the environment once
 * during static initialisation; later changes to the variable do not reach it.
 */
#include "bravix/CADFileConfig.h"

#include <cstdlib>

TCADFileConfig TCADFileConfig::defaults()
{
    TCADFileConfig config;
    config.projectDir = "projects";
    config.modelDir = "models";
    config.exportDir = "exports";
    config.weldParamFile = "DefaultWeldParam.json";
    config.robotDir = "robots";
    config.fixtureDir = "fixtures";
    config.tempDir = "tmp";
    config.logDir = "logs";
    // An empty value counts as unset.
    if (const char* path = std::getenv("WELDCELL_WELD_PARAM_FILE"); path != nullptr && *path != '\0')
        config.weldParamFile = path;
    return config;
}

TCADFileConfig G_CADFileConfig = TCADFileConfig::defaults();
