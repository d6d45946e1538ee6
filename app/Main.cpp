#include "app/App.h"
#include "highedit/control/HighEdit.h"
#include "storage/utils/FileUtils.h"
#include "storage/utils/InfoStruct.h"
#include "app/ProgramObjects.h"

namespace {

// Made before the main function runs: it finds the program directory for
// the help file.
const TInfoStruct StartInfo;

} // namespace

int OwlMain(int argc, char* argv[])
{
    klx31App app(argc > 1 ? argv[1] : nullptr);
    if (app.Status)
        return 0;
    HelpFilePath = StartInfo.ProgramDir + HelpFile;
    HIGHEDITINIT(app.GetInstance());
    return app.Run();
}
