// Search, replace and the question at each place found.
#include "highedit/dialogs/HEDialogIds.h"
#include "highedit/dialogs/HEDialogs.h"
#include "highedit/dialogs/win32/KitDialog.h"

#include <richedit.h>

#include <cstring>

namespace {

void CopyText(char (&to)[HESearchTextSize], const std::string& text)
{
    std::strncpy(to, text.c_str(), HESearchTextSize - 1);
    to[HESearchTextSize - 1] = '\0';
}

// The search text, the replacement when the dialog has one, the options.
class TSearchDialog : public TKitDialog {
public:
    explicit TSearchDialog(HEFINDBLOCK& find) : Find(find) {}

protected:
    void Init() override
    {
        for (int id : {HEID_SEARCH, HEID_REPLACE})
            SendMessageA(Item(id), EM_LIMITTEXT, HESearchTextSize - 1, 0);
        SetText(HEID_SEARCH, std::string(Find.Search, strnlen(Find.Search, HESearchTextSize)));
        SetText(HEID_REPLACE, std::string(Find.Replace, strnlen(Find.Replace, HESearchTextSize)));
        Check(HEID_MATCHCASE, Find.Options & HEFO_MATCHCASE);
        Check(HEID_BACKWARD, Find.Options & HEFO_BACKWARD);
    }
    bool Confirm() override
    {
        if (Text(HEID_SEARCH).empty()) {
            Refuse(HEID_SEARCH, "Bitte einen Suchbegriff eingeben.");
            return false;
        }
        CopyText(Find.Search, Text(HEID_SEARCH));
        if (Item(HEID_REPLACE))
            CopyText(Find.Replace, Text(HEID_REPLACE));
        Find.Options &= std::uint16_t(~(HEFO_MATCHCASE | HEFO_BACKWARD));
        Find.Options |= (Checked(HEID_MATCHCASE) ? HEFO_MATCHCASE : 0) | (Checked(HEID_BACKWARD) ? HEFO_BACKWARD : 0);
        return true;
    }
    bool Command(int id, int) override
    {
        if ((id == HEID_CONFIRM || id == HEID_ALL) && Confirm())
            End(id == HEID_ALL ? HERD_ALL : HERD_CONFIRM);
        return id == HEID_CONFIRM || id == HEID_ALL;
    }

    HEFINDBLOCK& Find;
};

// Searching backwards goes on before the replacement, so that a
// replacement holding the search text is not found again.
void ReplaceSelection(const HEFINDBLOCK& find)
{
    HWND editor = EditorOf(find.Control);
    CHARRANGE selection{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const std::string replacement(find.Replace, strnlen(find.Replace, HESearchTextSize));
    SendMessageA(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(replacement.c_str()));
    if (find.Options & HEFO_BACKWARD)
        SendMessageA(editor, EM_SETSEL, selection.cpMin, selection.cpMin);
}

// Asked at each place found: replace it, go on to the next, replace all.
class TQueryReplaceDialog : public TKitDialog {
public:
    explicit TQueryReplaceDialog(const HEFINDBLOCK& find) : Find(find) {}

protected:
    bool Command(int id, int) override
    {
        switch (id) {
        case HEID_CONFIRM:
            ReplaceSelection(Find);
            break;
        case HEID_NEXT:
            break;
        case HEID_ALL:
            do
                ReplaceSelection(Find);
            while (FindInControl(Find));
            End(1);
            return true;
        default:
            return false;
        }
        if (!FindInControl(Find))
            End(1);
        return true;
    }

    const HEFINDBLOCK& Find;
};

} // namespace

BOOL FindInControl(const HEFINDBLOCK& find)
{
    HWND editor = EditorOf(find.Control);
    CHARRANGE selection{};
    SendMessageA(editor, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    const bool backward = find.Options & HEFO_BACKWARD;
    FINDTEXTEXA search{};
    search.chrg = backward ? CHARRANGE{selection.cpMin, 0} : CHARRANGE{selection.cpMax, -1};
    std::string text(find.Search, strnlen(find.Search, HESearchTextSize));
    search.lpstrText = text.c_str();
    const WPARAM flags = (backward ? 0 : FR_DOWN) | ((find.Options & HEFO_MATCHCASE) ? FR_MATCHCASE : 0);
    if (text.empty() || SendMessageA(editor, EM_FINDTEXTEX, flags, reinterpret_cast<LPARAM>(&search)) < 0)
        return FALSE;
    SendMessageA(editor, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&search.chrgText));
    return TRUE;
}

int WINAPI SEARCHDIALOGBOX(HWND owner, HEFINDBLOCK* find)
{
    return find ? TSearchDialog(*find).Run(owner, HEDLG_SEARCH) : 0;
}

int WINAPI REPLACEDIALOGBOX(HWND owner, HEFINDBLOCK* find)
{
    return find ? TSearchDialog(*find).Run(owner, HEDLG_REPLACE) : 0;
}

int WINAPI QUERYREPLACEDIALOGBOX(HWND owner, HEFINDBLOCK* find)
{
    return find && find->Control ? TQueryReplaceDialog(*find).Run(owner, HEDLG_QUERYREPLACE) : 0;
}
