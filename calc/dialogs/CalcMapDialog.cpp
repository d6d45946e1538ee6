#include "calc/dialogs/CalcMapDialog.h"

#include "calc/QueryCache.h"
#include "calc/Scanner.h"
#include "storage/documents/DataManager.h"
#include "storage/utils/FileLookup.h"
#include "storage/utils/Host.h"
#include "storage/utils/ResString.h"
#include "storage/utils/win32/WindowUtils.h"

#include <array>
#include <memory>

namespace {

// The operator picker's items before and after the math names: literal
// texts, and string ids for the texts the scanner and the document binding
// take from the string table too.
constexpr const char* kOperators[] = {
    "*=", "=", "<>", "<", "<=", ">", ">=", "^", "#", "$", "(", ")", ";", "{", "}",
    "? :", ":=", "&", "+", "-", "*", "/", "@", "var", "global var",
};
// "und" .. "wiederhole bis"; "wenn dann", "solange mache" and "wiederhole bis"
// are picker texts of their own.
constexpr std::uint16_t kKeywordsFirst = 2691, kKeywordsLast = 2697;
constexpr std::uint16_t kField = 2698;   // "Feld"
constexpr const char* kConstants[] = {"PI", "CR", "TAB"};
// The built-in functions offered; not FeldInhalt and FeldNr.
constexpr std::uint16_t kBuiltIns[] = {2640, 2641, 2642, 2649, 2650, 2643, 2646, 2647, 2648, 2651, 2767, 2768, 2786};

constexpr std::uint16_t kParseError = 2699;       // "Parserfehler: "
constexpr std::uint16_t kErrorToken = 2700;       // "Zeichenkette: '"
constexpr std::uint16_t kEvaluationError = 2701;  // "Auswertungsfehler: "
constexpr std::uint16_t kNoError = 2702;          // "Es ist kein Fehler aufgetreten!"

} // namespace

KX_DEFINE_RESPONSE_TABLE(TKLXCalcMapDialog, TKLXMapDialog,
    KX_CHILD_NOTIFY(107, BN_CLICKED, CmTest),
    KX_CHILD_NOTIFY(114, BN_CLICKED, CmInsertOperator),
    KX_CHILD_NOTIFY(115, BN_CLICKED, CmInsertField),
    KX_CHILD_NOTIFY(106, EN_KILLFOCUS, EnKillFocusStatement))

TKLXCalcMapDialog::TKLXCalcMapDialog(TWindow* parent, TKLXFileDataManager& manager, TKLXMapFile& list,
                                     std::int32_t currentRecord, TModule* module)
    : TKLXMapDialog(parent, manager, list, ResourceId, HelpTopic, module), CurrentRecord(currentRecord),
      Statement(new TEdit(this, 106)), OperatorPicker(new TComboBox(this, 112)),
      FieldPicker(new TComboBox(this, 113)), StatementText(*Statement)
{
}

void TKLXCalcMapDialog::SetupWindow()
{
    TKLXMapDialog::SetupWindow();
    FillOperatorPicker();
    FillFieldPicker();
}

void TKLXCalcMapDialog::FillOperatorPicker()
{
    for (const char* text : kOperators)
        OperatorPicker->AddString(text);
    for (std::uint16_t id = kKeywordsFirst; id <= kKeywordsLast; ++id)
        OperatorPicker->AddString(LoadResString(id).c_str());
    for (std::uint16_t code = QX_Tok::FirstMath; code <= QX_Tok::LastMath; ++code)
        OperatorPicker->AddString(QX_MathName(code));
    OperatorPicker->AddString(LoadResString(kField).c_str());
    for (const char* text : kConstants)
        OperatorPicker->AddString(text);
    for (std::uint16_t id : kBuiltIns)
        OperatorPicker->AddString(LoadResString(id).c_str());
    OperatorPicker->SetSelIndex(0);
}

// The identifiers of the fields in use, sorted by the combo box.
void TKLXCalcMapDialog::FillFieldPicker()
{
    for (int field = 0; field < KLXFieldCount; ++field) {
        const KLXFieldInfoStruct& layout = Manager.Head.Layouts[field];
        if (!layout.InUse)
            continue;
        string identifier;
        MakeIdentifier(layout.Title, identifier);
        FieldPicker->SetItemData(FieldPicker->AddString(identifier.c_str()), field);
    }
    FieldPicker->SetSelIndex(0);
}

void TKLXCalcMapDialog::StoreTypedText()
{
    TKLXMapDialog::StoreTypedText();
    if (TKLXMap* entry = PreviousEntry(); entry && entry->Calc())
        entry->Calc()->Statement = Statement->GetText();
}

void TKLXCalcMapDialog::EnKillFocusStatement()
{
    StoreTypedText();
}

// Exactly the item's text replaces the selection, without blanks around it.
void TKLXCalcMapDialog::InsertPicked(const TComboBox& picker)
{
    int item = picker.GetSelIndex();
    if (item < 0)
        return;
    string text = picker.GetString(item);
    Statement->SendMessage(EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TKLXCalcMapDialog::CmInsertOperator()
{
    InsertPicked(*OperatorPicker);
}

void TKLXCalcMapDialog::CmInsertField()
{
    InsertPicked(*FieldPicker);
}

// The run may move to other records (GeheZu): the document's current values
// are put back afterwards, so the record the user sees stays the current one.
void TKLXCalcMapDialog::CmTest()
{
    const string text = Statement->GetText();
    const std::array<KLXFieldData, KLXFieldCount> current = Manager.Values;
    {
        QX_QueryCache binding(&Manager);
        binding.TestMode = 1;
        binding.Position = CurrentRecord;
        const char* parseError = nullptr;
        const char* evaluationError = nullptr;
        {
            TWaitCursor wait(GetHandle());
            parseError = binding.Compile(text.c_str());
            if (!parseError) {
                std::unique_ptr<char[]> value;
                evaluationError = binding.EvaluateText(value);
            }
        }
        ReportTest(parseError, evaluationError, parseError ? string(binding.GetErrorText()) : string(),
                   parseError ? binding.GetErrorPosition() : 0);
    }
    Manager.Values = current;
    SetFocus(Statement->GetHandle());
}

void TKLXCalcMapDialog::ReportTest(const char* parseError, const char* evaluationError, const string& token,
                                   std::uint32_t position)
{
    const unsigned style = MsgBox::Ok | MsgBox::IconInformation;
    if (parseError) {
        string caption = LoadResString(kErrorToken) + token + "'";
        TheHost().ShowMessage((LoadResString(kParseError) + parseError).c_str(), caption.c_str(), style);
        Statement->SendMessage(EM_SETSEL, position, position + 1);
    } else if (evaluationError) {
        TheHost().ShowMessage((LoadResString(kEvaluationError) + evaluationError).c_str(), nullptr, style);
    } else {
        TheHost().ShowMessage(LoadResString(kNoError).c_str(), nullptr, style);
    }
}

bool RunCalcDefinitions(TWindow* parent, TKLXFileDataManager& manager, int listIndex, std::int32_t currentRecord)
{
    TKLXMapFile* list = manager.Lists[listIndex].get();
    if (!list)
        return false;
    return TKLXCalcMapDialog(parent, manager, *list, currentRecord).Execute() == IDOK;
}
