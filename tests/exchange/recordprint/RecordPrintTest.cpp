// Records printed through the real print dialog to the PDF queue, one
// test per layout kind: where each field's text lands (the layout's points
// as PDF points), labels cell by cell, table columns with their titles and
// column groups, page titles and numbers, and the pictures.
#include "app/DocumentFixture.h"

#include "common/PrintedPdf.h"
#include "exchange/recordprint/win32/KartolixPrintOut.h"
#include "exchange/search/win32/SearchDialog.h"
#include "views/fields/ExchangeSeam.h"
#include "views/fields/FieldView.h"
#include "image/Bmp.h"
#include "image/TDib.h"
#include "storage/lists/KLXMapFile.h"

#include <cstring>

namespace {

// The values are the fields' slot numbers, used as indexes into Values, Layouts and the per-field
// arrays of a print layout.
enum Field { Name, Place, Active, Born, Photo };
// The layout counts 72.27 points to the inch, PDF counts 72, so a distance of 100 layout points
// measures about 99.6 in the PDF.
constexpr double PdfPerPoint = 72.0 / 72.27;
// The layout's own factor, slightly more than 72.27 / 25.4 = 2.845; expected places must use it to
// match the printed ones.
constexpr double PointsPerMM = 2.849;
constexpr int IdStartAction = 119;  // the search dialog's button that starts its action

// Pure red stands out from the black text, so the picture can be found again on the rendered page.
// The size of 200 x 100 also identifies it in the PDF's image list.
std::unique_ptr<TDib> RedPicture()
{
    _TDIB packed(200, 100, 24);
    auto dib = std::make_unique<TDib>(packed.TakeDib());
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 200; ++x)
            if (std::uint8_t* pixel = DibPixelAddress(*dib, x, y))
                pixel[0] = 0, pixel[1] = 0, pixel[2] = 255;
    return dib;
}

// The default printer's printing offset in points.
POINT PrinterOffset()
{
    char name[256] = "";
    // GetDefaultPrinterA reads this as the buffer's size and overwrites it with the length of the
    // name.
    DWORD size = sizeof name;
    GetDefaultPrinterA(name, &size);
    HDC dc = CreateDCA("WINSPOOL", name, nullptr, nullptr);
    POINT offset{0, 0};
    if (dc) {
        // Device pixels divided by pixels per point, with the fraction dropped: 50 pixels at 300
        // dpi are 50 / 4.1511, so 12. If no device context can be made, the offset stays at 0, 0.
        offset.x = LONG(GetDeviceCaps(dc, PHYSICALOFFSETX) / (GetDeviceCaps(dc, LOGPIXELSX) * 0.013837));
        offset.y = LONG(GetDeviceCaps(dc, PHYSICALOFFSETY) / (GetDeviceCaps(dc, LOGPIXELSY) * 0.013837));
        DeleteDC(dc);
    }
    return offset;
}

struct Person {
    const char* name;
    bool marked;
};

// A document of people, the layout given as its print layouts' current
// entry, records in the order of their names.
std::string MakePeople(const char* file, const std::vector<Person>& people, const std::string& place,
                       const std::function<void(TPrintData&)>& layout)
{
    // The document is built and saved with a data manager of its own, so the program later opens
    // it from disk like any other file.
    const std::string path = FreshDocumentPath(file);
    TPlainDocumentOwner owner(path.c_str());
    TKLXFileDataManager manager(&owner);
    if (!manager.Open(nullptr))
        return path;
    LayOutField(manager, Name, FieldText, "Name", TRect(100, 20, 300, 40));
    LayOutField(manager, Place, FieldText, "Ort", TRect(100, 50, 300, 70));
    LayOutField(manager, Active, FieldLogical, "Aktiv", TRect(100, 80, 130, 100));
    LayOutField(manager, Born, FieldDate, "Geboren", TRect(100, 110, 200, 130));
    LayOutField(manager, Photo, FieldPicture, "Foto", TRect(100, 140, 300, 240), FieldFlag::StandardTab);
    // This follows the field layouts and precedes the records, so that the five fields count as
    // used when values are stored.
    manager.CollectUsedFields();
    for (const Person& person : people) {
        manager.Values[Name].Text = person.name;
        manager.Values[Place].Text = place.c_str();
        manager.Values[Active].Text = "1";
        manager.Values[Born].Text = "24.12.1994";
        // Each record gets a picture of its own, as the value takes over the pointer.
        manager.Values[Photo].Picture = RedPicture();
        std::int32_t position = 0;
        manager.AppendRecord(position, true);
    }
    // The loop index doubles as the record's position. This holds as long as the callers list the
    // people in the order of their names.
    for (std::size_t i = 0; i < people.size(); ++i)
        if (people[i].marked)
            manager.SetSelected(std::int32_t(i), 1);
    TKLXMapFile& list = *manager.Lists[TKLXFileDataManager::PrintList];
    auto entry = std::make_unique<TKLXMap>(KLXListPrint);
    entry->Title = "Druck";
    layout(*entry->Layout());
    // The current entry is a copy and has to be made before the move below, which leaves the
    // pointer empty. CurrentIndex then ties the copy to its place in the list.
    list.WorkEntry.CopyFrom(*entry);
    list.CurrentIndex = std::int16_t(list.Insert(std::move(entry)));
    // The list and the document are both flagged as changed before Save, so that the new print
    // layout reaches the file too.
    list.Changed = 1;
    owner.SetDirty(true);
    manager.Save();
    return path;
}

// The fixture drives the running program, collects the message boxes it shows and keeps what was
// read from the last PDF. A test builds a document, starts the program on it, installs the
// answers, prints and only then calls Printed, since the checks work on words, images and page.
class RecordPrint : public DocumentApp {
protected:
    // Must be called before printing. The box is answered with OK and its text kept, so a test can
    // count the questions asked.
    void AnswerPrintDialog()
    {
        answers.OnMessageBox([this](const std::string& text, const std::string& caption) {
            captions.push_back(caption + "|" + text);
            return IDOK;
        });
    }
    // The program's live data, reached through its view; a test checks View() before using it.
    TKLXFileDataManager& Data() { return *View()->GetFieldViewManager()->GetDataManager(); }
    // Printing itself may change this layout, for instance by measured column widths or by
    // switched-off titles, and the tests read those effects here.
    TPrintData& CurrentLayout() { return *Data().Lists[TKLXFileDataManager::PrintList]->WorkEntry.Layout(); }
    // The PDF of the print-out showing word, read and looked at.
    std::string Printed(const std::string& word, const char* shot)
    {
        // The PDF is recognised by a word in its text, which is why the tests print a title or
        // place from UniqueTitle. An empty result means that none was found; page and images then
        // keep their earlier content.
        const std::string pdf = FindPdfWithTitle(word, words);
        if (pdf.empty())
            return pdf;
        // Page 1 alone is rendered, while words covers the whole document.
        page = RenderPage(pdf, 1);
        SaveShot(shot, page.width, page.height, page.rgb);
        images = ImageList(pdf);
        // The file goes once it has been read, so a later search cannot pick it up again.
        DeleteFileA(WindowsPath(pdf).c_str());
        return pdf;
    }
    // Counted from the words, so a last page without text would not show; 0 means that nothing was
    // read.
    int Pages() const
    {
        int pages = 0;
        for (const Word& word : words)
            pages = std::max(pages, word.page);
        return pages;
    }
    // The pointers lead into words and hold only until the next PDF is read into it.
    std::vector<const Word*> All(const std::string& text) const
    {
        std::vector<const Word*> found;
        for (const Word& word : words)
            if (Hyphens(word.text) == text)
                found.push_back(&word);
        return found;
    }

    DialogAnswers answers;
    std::vector<std::string> captions;
    std::vector<Word> words;
    std::vector<std::string> images;
    Page page;
};

// Command 137 prints the current record, here Anna, the first one. Bert is the marked one, so his
// absence shows that marks play no part. The expected places follow from the mask: Anna's name
// starts at 28.49 + 100 + 2 = 130.49 layout points, which is 130.0 in the PDF, within the
// tolerance for the font.
TEST_F(RecordPrint, TheCurrentRecordAsItsMask)
{
    const std::string title = UniqueTitle("Maske");
    Start(MakePeople("Maske.klx", {{"Anna", false}, {"Bert", true}}, "Bonn", [&](TPrintData& layout) {
              layout.Kind = TPrintData::KindMask;
              layout.MarginTop = 25;
              layout.SetPageTitle(title.c_str());
          }).c_str());
    ASSERT_NE(View(), nullptr);
    AnswerPrintDialog();
    Pick(137);
    EXPECT_EQ(captions.size(), 1u) << "the print dialog";
    ASSERT_FALSE(Printed(title, "test_exchange_recordprint_mask_page").empty()) << "no PDF with " << title;

    EXPECT_EQ(Pages(), 1) << "the current record alone";
    // The mask fits inside the margins: one mask pixel per point.
    const double left = 10 * PointsPerMM, top = 25 * PointsPerMM;
    // Each value 2 points inside its box, the box at the field's place.
    struct Expected { const char* text; int x, y; } values[] = {
        {"Anna", 100, 20}, {"Bonn", 100, 50}, {"Ja", 100, 80}, {"24.12.1994", 100, 110},
    };
    for (const Expected& e : values) {
        const Word* word = FindWord(words, e.text);
        ASSERT_NE(word, nullptr) << e.text;
        EXPECT_NEAR(word->x, (left + e.x + 2) * PdfPerPoint, 2.5) << e.text;
        EXPECT_NEAR(word->y, (top + e.y + 2) * PdfPerPoint, 3.5) << e.text;
    }
    EXPECT_EQ(FindWord(words, "Bert"), nullptr);
    // Titles right-aligned, ending left of their boxes.
    const Word* nameTitle = FindWord(words, "Name");
    ASSERT_NE(nameTitle, nullptr);
    EXPECT_LT(nameTitle->x, (left + 100) * PdfPerPoint);
    // FindWord gives the top of the text, so it must lie below the box's upper edge at 20 and
    // above its lower edge at 40.
    EXPECT_GT(nameTitle->y, (top + 20) * PdfPerPoint) << "centred beside its box";
    EXPECT_LT(nameTitle->y, (top + 40) * PdfPerPoint);
    // The page title in the top margin, the number in the bottom one.
    const Word* shownTitle = FindWord(words, title);
    ASSERT_NE(shownTitle, nullptr);
    EXPECT_LT(shownTitle->y, top * PdfPerPoint);
    const Word* number = FindWord(words, "-1-");
    ASSERT_NE(number, nullptr);
    // The bottom margin of 10 mm is about 28.4 PDF points high.
    EXPECT_GT(number->y, page.height - 10 * PointsPerMM * PdfPerPoint);
    // The picture stretched into its box.
    ASSERT_EQ(images.size(), 1u);
    // The PDF keeps the picture's own 200 x 100 pixels; the stretching shows in the place of the
    // red area below, not in the stored image.
    EXPECT_NE(images[0].find(" 200 100 "), std::string::npos) << images[0];
    // The box: the field window's size at its client corner, as the view
    // laid it out for the picture.
    const KLXFieldInfoStruct& photo = Data().Head.Layouts[Photo];
    const PageBox red = page.RedBox();
    EXPECT_NEAR(red.left, (left + photo.ClientRect.left) * PdfPerPoint, 2.5);
    EXPECT_NEAR(red.right, (left + photo.ClientRect.left + photo.WindowRect.Width()) * PdfPerPoint, 2.5);
    EXPECT_NEAR(red.top, (top + photo.ClientRect.top) * PdfPerPoint, 2.5);
    EXPECT_NEAR(red.bottom, (top + photo.ClientRect.top + photo.WindowRect.Height()) * PdfPerPoint, 2.5);
}

// The document's one print layout is for labels, so the first print adds a mask layout titled Neu,
// the plain title being free here. The second print has to reuse it, which leaves two entries,
// Druck and Neu, and asks the print dialog's question a second time.
TEST_F(RecordPrint, ALabelLayoutMakesANewMaskLayoutForTheCurrentRecord)
{
    const std::string place = UniqueTitle("Ort");
    Start(MakePeople("NeuMaske.klx", {{"Anna", true}}, place, [](TPrintData& layout) {
              layout.Kind = TPrintData::KindLabels;
          }).c_str());
    ASSERT_NE(View(), nullptr);
    AnswerPrintDialog();
    Pick(137);
    TKLXMapFile& list = *Data().Lists[TKLXFileDataManager::PrintList];
    const int made = list.IndexOf("Neu");
    ASSERT_GE(made, 0);
    EXPECT_EQ(list.Entry(made)->Layout()->Kind, TPrintData::KindMask);
    Pick(137);
    EXPECT_EQ(list.Count(), 2) << "found again, not made twice";
    EXPECT_EQ(captions.size(), 2u) << ::testing::PrintToString(captions);
    // The new layout has no title of its own to look for, so the unique place in the record
    // identifies the PDF.
    const std::string pdf = FindPdfWithTitle(place, words);
    ASSERT_FALSE(pdf.empty());
    EXPECT_NE(FindWord(words, "-1-"), nullptr) << "the new layout's page number";
    DeleteFileA(WindowsPath(pdf).c_str());
}

// Fifteen of the 17 people are marked and the default sheet holds 14 labels, so Paul must open a
// second sheet. Unmarked records leave no gap: Cora takes the second label, directly after Anna.
TEST_F(RecordPrint, MarkedRecordsOnLabelSheets)
{
    const std::string place = UniqueTitle("Ort");
    std::vector<Person> people;
    const char* names[] = {"Anna", "Bert", "Cora", "Dora", "Emil", "Fritz", "Gerd", "Hans", "Ida",  "Jan",
                           "Karl", "Lena", "Mia",  "Nina", "Otto", "Paul", "Quirin"};
    for (int i = 0; i < 17; ++i)
        people.push_back({names[i], i != 1 && i != 16});  // Bert and Quirin not marked: 15 labels
    Start(MakePeople("Etiketten.klx", people, place, [](TPrintData& layout) {
              layout.Kind = TPrintData::KindLabels;
              layout.ActiveCount = 2;
              layout.ActiveFields[0] = Name;
              layout.ActiveFields[1] = Place;
              // 2 aligns the second line, the place, to the right.
              layout.FieldAlign[1] = 2;
          }).c_str());
    ASSERT_NE(View(), nullptr);
    AnswerPrintDialog();
    // "Drucken..." opens the search dialog for printing; its action prints
    // the marked records.
    bool actionEnabled = false;
    answers.On(TSearchDialog::ResourceId, [&](HWND dialog) {
        // The button's state has to be read while the dialog is open; it is checked after Pick
        // returns. IDCANCEL then closes the dialog, which would otherwise keep Pick waiting.
        actionEnabled = IsWindowEnabled(GetDlgItem(dialog, IdStartAction));
        DialogAnswers::Click(dialog, IdStartAction);
        DialogAnswers::Click(dialog, IDCANCEL);
    });
    Pick(24337);
    EXPECT_TRUE(actionEnabled);
    EXPECT_EQ(captions.size(), 2u) << "the print mode's note and the print dialog: "
                                   << ::testing::PrintToString(captions);
    ASSERT_FALSE(Printed(place, "test_exchange_recordprint_label_page").empty()) << "no PDF with " << place;

    EXPECT_EQ(Pages(), 2) << "14 labels, then one on a second sheet";
    EXPECT_EQ(CurrentLayout().ShowTitle, 0) << "label sheets carry no title";
    EXPECT_EQ(CurrentLayout().ShowPageNumber, 0);
    EXPECT_EQ(FindWord(words, "Bert"), nullptr);
    EXPECT_EQ(FindWord(words, "-1-"), nullptr);
    const POINT offset = PrinterOffset();
    // A label margin smaller than the printer's offset is raised to it, as nothing can be printed
    // further out. With the left margin of 0.1 mm, 0.28 points, the printer's offset usually
    // decides.
    const double x0 = std::max(0.1 * PointsPerMM, double(offset.x)), y0 = std::max(16 * PointsPerMM, double(offset.y));
    // Row by row: labels 290 x 108 points, 291 apart across, text 11 inside.
    const char* printed[] = {"Anna", "Cora", "Dora", "Emil", "Fritz", "Gerd", "Hans",
                             "Ida", "Jan", "Karl", "Lena", "Mia", "Nina", "Otto"};
    // i % 2 is the column and i / 2 the row. Emil, i = 3, stands in column 1 of row 1, so 291 + 11
    // points across and 108 + 11 down from the first label's corner.
    for (int i = 0; i < 14; ++i) {
        const Word* word = FindWord(words, printed[i]);
        ASSERT_NE(word, nullptr) << printed[i];
        EXPECT_EQ(word->page, 1) << printed[i];
        EXPECT_NEAR(word->x, (x0 + (i % 2) * 291 + 11) * PdfPerPoint, 2.5) << printed[i];
        EXPECT_NEAR(word->y, (y0 + (i / 2) * 108 + 11) * PdfPerPoint, 3.5) << printed[i];
    }
    const Word* last = FindWord(words, "Paul");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->page, 2);
    EXPECT_NEAR(last->x, (x0 + 11) * PdfPerPoint, 2.5) << "top left on the second sheet";
    EXPECT_NEAR(last->y, (y0 + 11) * PdfPerPoint, 3.5);
    // The place below the name, ending at the label's right edge less the offset.
    const std::vector<const Word*> places = All(place);
    // The place appears once on each label, so 15 hits mean that no label is missing or doubled.
    ASSERT_EQ(places.size(), 15u);
    const Word* firstName = FindWord(words, "Anna");
    EXPECT_GT(places[0]->y, firstName->y + 5);
    // A left-aligned place would start at 11 points like the name; one starting over 60 points
    // further right has been moved by the alignment.
    EXPECT_GT(places[0]->x, (x0 + 11 + 60) * PdfPerPoint) << "right-aligned";
    EXPECT_TRUE(images.empty()) << "no picture field on the labels";
}

// Calls the print function directly, without the search dialog. The widths are set so that the
// picture column does not fit beside the other four: the first group is printed through for all
// nine marked records, then the second group starts again with the first record.
TEST_F(RecordPrint, MarkedRecordsAsATableInColumnGroups)
{
    const std::string title = UniqueTitle("Tabelle");
    std::vector<Person> people;
    const char* names[] = {"Anna", "Bert", "Cora", "Dora", "Emil", "Fritz", "Gerd", "Hans", "Ida", "Jan"};
    for (int i = 0; i < 10; ++i)
        people.push_back({names[i], i != 2});
    Start(MakePeople("Tabelle.klx", people, "Bonn", [&](TPrintData& layout) {
              layout.Kind = TPrintData::KindTable;
              layout.SetPageTitle(title.c_str());
              layout.ActiveCount = 5;
              for (int p = 0; p < 5; ++p)
                  layout.ActiveFields[p] = std::uint8_t(p);
              // Columns 1 to 4 keep their given widths, so a change in the name column's width can
              // only come from measuring.
              for (int p = 1; p < 5; ++p)
                  layout.AutoWidth[p] = 0;  // only the names measured
              layout.ColumnWidth[Place] = 80;       // so that the picture column needs a group of its own
              // 40 mm are 114 points; with the gap of 2 above and below a row takes 118, and nine
              // rows 1062, more than an A4 sheet's height of about 846.
              layout.ColumnHeight[Photo] = 40;      // fixed picture cells of 114 points
              layout.AutoHeight[Photo] = 0;
          }).c_str());
    ASSERT_NE(View(), nullptr);
    AnswerPrintDialog();
    PrintMarkedRecords(View(), *View()->GetFieldViewManager());
    ASSERT_FALSE(Printed(title, "test_exchange_recordprint_table_page").empty()) << "no PDF with " << title;

    EXPECT_GT(CurrentLayout().ColumnWidth[Name], 0.0f);
    // ColumnWidth is in millimetres, and these short names need less than 20.
    EXPECT_LT(CurrentLayout().ColumnWidth[Name], 20.0f) << "measured from the names";
    // Nine rows of 118 points or more: pages in the first group, the same
    // number again in the second.
    const int pages = Pages();
    ASSERT_GE(pages, 2);
    // Both groups print the same rows at the same height, so they need the same number of pages
    // and the total is even.
    ASSERT_EQ(pages % 2, 0);
    for (int p = 1; p <= pages; ++p) {
        EXPECT_NE(FindWord(words, title, p), nullptr) << "title on page " << p;
        const bool firstGroup = p <= pages / 2;
        // The page number restarts with the second group. With four pages in all, the third
        // carries -1.2- and the fourth -2.2-.
        const std::string number = "-" + std::to_string(firstGroup ? p : p - pages / 2) + (firstGroup ? ".1-" : ".2-");
        EXPECT_NE(FindWord(words, number, p), nullptr) << number << " on page " << p;
        // Name belongs to the first group and Foto to the second, so the two words tell which
        // group's title row stands on a page.
        EXPECT_NE(FindWord(words, firstGroup ? "Name" : "Foto", p), nullptr) << "title row on page " << p;
        EXPECT_EQ(FindWord(words, firstGroup ? "Foto" : "Name", p), nullptr) << "columns of the other group";
    }
    EXPECT_EQ(FindWord(words, "Cora"), nullptr) << "not marked";
    // Columns left to right: the measured name column, the place of 228 points.
    const Word* name = FindWord(words, "Name", 1);
    const Word* place = FindWord(words, "Ort", 1);
    const Word* active = FindWord(words, "Aktiv", 1);
    ASSERT_TRUE(name && place && active);
    // The distance between two neighbouring titles is the width of the left column: 80 mm x 2.849
    // = 227.9, rounded to 228 points.
    EXPECT_NEAR(active->x - place->x, 228 * PdfPerPoint, 2);
    const Word* anna = FindWord(words, "Anna", 1);
    ASSERT_NE(anna, nullptr);
    EXPECT_NEAR(anna->x, name->x, 1) << "values under their titles";
    EXPECT_GT(anna->y, name->y + 8);
    EXPECT_NE(FindWord(words, "Ja", 1), nullptr);
    EXPECT_NE(FindWord(words, "24.12.1994", 1), nullptr);
    EXPECT_FALSE(images.empty()) << "the pictures of the second group's first page";
}

} // namespace

namespace {

// Command 136 depends on the type of the field that has the focus, while 137, which prints the
// current record, is checked here with the printer at hand. The document needs one field of each
// sort, so slot 1 holds a text document instead of the place.
TEST_F(RecordPrint, TheFormattedDocumentCommandFollowsTheFocusedField)
{
    const std::string path = FreshDocumentPath("Dokument.klx");
    {
        // The inner block destroys the manager and its owner before the program opens the same
        // file.
        TPlainDocumentOwner owner(path.c_str());
        TKLXFileDataManager manager(&owner);
        ASSERT_TRUE(manager.Open(nullptr));
        LayOutField(manager, Name, FieldText, "Name", TRect(100, 20, 300, 40));
        LayOutField(manager, Place, FieldTextDocument, "Brief", TRect(100, 50, 300, 150), FieldFlag::StandardTab);
        manager.CollectUsedFields();
        manager.Values[Name].Text = "Anna";
        std::int32_t position = 0;
        manager.AppendRecord(position, true);
        owner.SetDirty(true);
        manager.Save();
    }
    Start(path.c_str());
    ASSERT_NE(View(), nullptr);
    // A field's control has the base id plus the field's slot number. Pump then lets the program
    // handle the focus change before the command's state is asked for.
    SetFocus(GetDlgItem(View()->GetHandle(), FieldViewIdBase + Name));
    Pump();
    EXPECT_FALSE(Enabled(136)) << "a Text field focused";
    SetFocus(GetDlgItem(View()->GetHandle(), FieldViewIdBase + Place));
    Pump();
    EXPECT_TRUE(Enabled(136)) << "the Text-Dokument focused";
    EXPECT_TRUE(TheExchangeSeam().PrinterReady()) << "the program has its printer";
    EXPECT_TRUE(Enabled(137));
}

} // namespace
