// The Program Manager group of the installation dialog: one execute
// transaction with the shell's "PROGMAN" DDE server that makes the group
// and an item for every installed file that asks for one.
#include "install/ui/InstallDialog.h"

#include "install/store/InstallConfig.h"
#include "install/ui/InstallIds.h"
#include "install/ui/InstallText.h"
#include "install/utils/win32/MessageQueue.h"

#include <vector>

namespace {

// The dialog the callback reports to.
TInstallDialog* Reporting = nullptr;

constexpr DWORD ServerStartWait = 2000;  // milliseconds before the commands go
// The answer is checked, so a busy server gets time to give it.
constexpr DWORD ExecuteTimeout = 10000;

}  // namespace

HDDEDATA CALLBACK TInstallDialog::CallBack(UINT type, UINT, HCONV, HSZ, HSZ, HDDEDATA, ULONG_PTR, ULONG_PTR)
{
    if (!Reporting)
        return nullptr;
    if (type == XTYP_ERROR)
        MessageBoxA(Reporting->GetHandle(), InstallText(IDS_DDE_ERROR).Text(), Reporting->GetCaption(),
                    MB_OK | MB_ICONINFORMATION);
    else if (type == XTYP_DISCONNECT)
        Reporting->Conversation = nullptr;
    return nullptr;
}

void TInstallDialog::CreateProgramGroup()
{
    if (!MakeGroup->GetCheck())
        return;
    Reporting = this;
    if (DdeInitializeA(&DdeInstance, CallBack, APPCMD_CLIENTONLY, 0) != DMLERR_NO_ERROR) {
        DdeInstance = 0;
        Report(IDS_DDE_INIT_FAILED, MB_ICONSTOP);
        PostQuitMessage(0);
        return;
    }
    Service = DdeCreateStringHandleA(DdeInstance, "PROGMAN", CP_WINANSI);
    Topic = DdeCreateStringHandleA(DdeInstance, "PROGMAN", CP_WINANSI);
    if (!Service || !Topic) {
        Report(IDS_DDE_STRING_FAILED, MB_ICONSTOP);
        PostQuitMessage(0);
        return;
    }
    Conversation = DdeConnect(DdeInstance, Service, Topic, nullptr);
    if (!Conversation) {
        Report(IDS_DDE_CONNECT_FAILED, MB_ICONSTOP);
        return;
    }
    // Give the server time, painting meanwhile.
    for (DWORD start = GetTickCount(); GetTickCount() - start < ServerStartWait;) {
        PumpAllMessages();
        Sleep(10);
    }
    std::string command = ProgmanCommand(InstallParameters.GroupName, Items);
    // The block is handed over whole: zeros behind the text.
    std::vector<BYTE> block(command.size() + 64, 0);
    std::copy(command.begin(), command.end(), block.begin());
    HDDEDATA done = DdeClientTransaction(block.data(), DWORD(block.size()), Conversation, nullptr, CF_TEXT,
                                         XTYP_EXECUTE, ExecuteTimeout, nullptr);
    if (!done)
        Report(IDS_DDE_ERROR, MB_ICONSTOP);
}

void TInstallDialog::EndConversation()
{
    if (Conversation)
        DdeDisconnect(Conversation);
    Conversation = nullptr;
    if (DdeInstance) {
        if (Service)
            DdeFreeStringHandle(DdeInstance, Service);
        if (Topic)
            DdeFreeStringHandle(DdeInstance, Topic);
        DdeUninitialize(DdeInstance);
    }
    DdeInstance = 0;
    Service = Topic = nullptr;
    if (Reporting == this)
        Reporting = nullptr;
}
