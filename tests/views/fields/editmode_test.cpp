// The mask in edit mode: fields moved and sized with the mouse and the
// cursor keys, snapped and clamped, their rectangles back in the layouts;
// and the manager's work on the mask: new, duplicated and deleted fields,
// moving the whole mask.
#include "MaskFixture.h"
#include "common/UserInput.h"

#include <atomic>
#include <thread>

namespace views_test {
namespace {

// Edit mode turns each field into a window that can be moved and sized. The helpers here start
// that mode and drag with real mouse input; the tests then compare the layouts, which are in mask
// coordinates, with what was dragged on the screen.
class EditMode : public Mask {
protected:
    void StartEditing()
    {
        Start();
        // Returns the new state: true on entering edit mode, false on leaving it.
        ASSERT_TRUE(window->Manager->ToggleEditMode());
        Pump();
    }
    // Presses the left button at from, moves in steps to to and lets go.
    // The system's move loop runs inside the button's message: the input
    // comes from another thread while this one pumps.
    void Drag(POINT from, POINT to)
    {
        // Written by the input thread and read by this one, hence atomic.
        std::atomic<bool> done{false};
        std::thread user([&] {
            Send(from, MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
            Send(from, MOUSEEVENTF_LEFTDOWN);
            // Multiplied before dividing, so the fifth step lands exactly on the target: a move by
            // 40 goes through 8, 16, 24, 32 and 40.
            for (int step = 1; step <= 5; ++step)
                Send(POINT{from.x + (to.x - from.x) * step / 5, from.y + (to.y - from.y) * step / 5},
                     MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE);
            Send(to, MOUSEEVENTF_LEFTUP);
            done = true;
        });
        // Joining at once would block the thread that owns the windows, and the drag would never
        // be handled. The thread uses this function's variables by reference, so it must be joined
        // before the return.
        while (!done)
            Pump(10);
        user.join();
        Pump(150);
    }
    static void Send(POINT screen, DWORD flags)
    {
        SendMouse(screen, flags);
        // Runs on the input thread. The pause lets the other thread handle each event by itself;
        // moves sent in quick succession would be merged into one.
        Sleep(60);
    }
    RECT ScreenRect(int slot)
    {
        RECT r;
        GetWindowRect(Handle(slot), &r);
        return r;
    }
    POINT BottomRight(int slot)
    {
        const RECT r = ScreenRect(slot);
        // Right and bottom lie just outside the window; two pixels further in is on the sizing
        // frame, where a drag changes the size instead of the position.
        return POINT{r.right - 2, r.bottom - 2};
    }
};

TEST_F(EditMode, FieldsStayEnabledAndSwallowTheirInput)
{
    StartEditing();
    for (Slot s : {NameSlot, DoneSlot, ColourSlot, PhotoSlot, LetterSlot}) {
        EXPECT_TRUE(IsWindowEnabled(Handle(s))) << s;
        // The sizing frame is what the mouse takes hold of, and its style bit shows whether a
        // field is in edit mode.
        EXPECT_TRUE(GetWindowLongA(Handle(s), GWL_STYLE) & WS_THICKFRAME) << s;
    }
    EXPECT_FALSE(IsWindowVisible(View(LetterSlot).GetWordProcessorChild()->GetHandle()))
        << "the document is hidden while the mask is edited";
    Focus(NameSlot);
    // Sent straight to the control, so the unchanged name shows that the field drops the character
    // itself.
    Type(NameSlot, "xyz");
    EXPECT_EQ(TextOf(Handle(NameSlot)), "M\xFCller");
    SaveWindowShot(window->GetHandle(), "views-mask-edit");
    EXPECT_FALSE(window->Manager->ToggleEditMode());
    EXPECT_FALSE(GetWindowLongA(Handle(NameSlot), GWL_STYLE) & WS_THICKFRAME);
    EXPECT_TRUE(IsWindowVisible(View(LetterSlot).GetWordProcessorChild()->GetHandle()));
}

// Entering and leaving edit mode must neither mark an untouched field as changed nor forget a
// change that was not saved yet. There are three starting points: a name changed by typing, a
// logical field marked by hand and an untouched amount.
TEST_F(EditMode, TogglingTwiceKeepsEveryModifiedState)
{
    Start();
    Focus(NameSlot);
    Type(NameSlot, "!");
    View(DoneSlot).SetModified(true);
    // Cleared after the changes, so that a dirty document at the end could only come from the
    // toggling.
    owner->SetDirty(false);
    window->Manager->ToggleEditMode();
    Pump();
    window->Manager->ToggleEditMode();
    Pump();
    EXPECT_FALSE(owner->IsDirty());
    EXPECT_TRUE(SendMessageA(Handle(NameSlot), EM_GETMODIFY, 0, 0));
    EXPECT_TRUE(View(DoneSlot).IsModified());
    EXPECT_FALSE(View(AmountSlot).IsEdited());
}

TEST_F(EditMode, TheMouseMovesAFieldAndItsLayoutFollowsInMaskCoordinates)
{
    StartEditing();
    const TRect before = Layout(NameSlot).WindowRect;
    const POINT from = Centre(NameSlot);
    // Pressing in the middle of the field moves it as if by a title bar.
    Drag(from, POINT{from.x + 40, from.y + 30});
    const TRect after = Layout(NameSlot).WindowRect;
    // The drag is in screen pixels and the layout in mask coordinates, but differences are the
    // same in both.
    EXPECT_EQ(after.left - before.left, 40);
    EXPECT_EQ(after.top - before.top, 30);
    EXPECT_EQ(after.Width(), before.Width()) << "moved, not sized";
    EXPECT_TRUE(owner->IsDirty());
    EXPECT_EQ(GetFocus(), Handle(NameSlot)) << "the field took the focus";
}

TEST_F(EditMode, TheFrameSizesAFieldAndLogischSnapsBack)
{
    StartEditing();
    const TRect before = Layout(NoteSlot).WindowRect;
    const POINT corner = BottomRight(NoteSlot);
    // Pulling the lower right corner changes width and height, while the left edge has to stay.
    Drag(corner, POINT{corner.x + 50, corner.y + 20});
    EXPECT_EQ(Layout(NoteSlot).WindowRect.Width(), before.Width() + 50);
    EXPECT_EQ(Layout(NoteSlot).WindowRect.Height(), before.Height() + 20);
    EXPECT_EQ(Layout(NoteSlot).WindowRect.left, before.left);
    // LayOut gave the field 3 lines at a height of 70; at 90 there must be more.
    EXPECT_GT(Layout(NoteSlot).LineCount, 3) << "the line count follows the height";

    const POINT check = BottomRight(DoneSlot);
    Drag(check, POINT{check.x + 30, check.y + 30});
    // It was 20 by 20 and was pulled 30 larger, yet ends at 16 by 16: the size of this type is
    // fixed and the drag has no say in it.
    EXPECT_EQ(Layout(DoneSlot).WindowRect.Width(), 16);
    EXPECT_EQ(Layout(DoneSlot).WindowRect.Height(), 16);
}

TEST_F(EditMode, AFieldMovedLeftOfTheOriginStopsThere)
{
    StartEditing();
    const TRect before = Layout(AmountSlot).WindowRect;
    const POINT from = Centre(AmountSlot);
    // The field starts at 110, so 200 to the left would be -90. The left edge stops at 0 with the
    // width kept, and the 10 pixels upwards still count: each direction is limited by itself.
    Drag(from, POINT{from.x - 200, from.y - 10});
    EXPECT_EQ(Layout(AmountSlot).WindowRect.left, 0);
    EXPECT_EQ(Layout(AmountSlot).WindowRect.Width(), before.Width());
    EXPECT_EQ(Layout(AmountSlot).WindowRect.top, before.top - 10);
    // The layout alone could be right while the window stands elsewhere, so its real position is
    // converted to mask coordinates and checked too.
    RECT r = ScreenRect(AmountSlot);
    POINT p{r.left, r.top};
    ScreenToClient(window->GetHandle(), &p);
    EXPECT_EQ(p.x, 0) << "the window went back too";
}

TEST_F(EditMode, CursorKeysMoveByOnePixelAndEnterOpensTheProperties)
{
    StartEditing();
    Focus(AmountSlot);
    const TRect before = Layout(AmountSlot).WindowRect;
    // Two right and one left leave one pixel to the right; the one step down stays.
    Key(VK_RIGHT);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    Key(VK_LEFT);
    EXPECT_EQ(Layout(AmountSlot).WindowRect.left, before.left + 1);
    EXPECT_EQ(Layout(AmountSlot).WindowRect.top, before.top + 1);
    ASSERT_FALSE(host.StatusTexts.empty());
    EXPECT_NE(host.StatusTexts.back().find("Typ: Zahl"), std::string::npos);
    // Static because the dialog callback captures nothing and still has to report the slot. It
    // keeps its value between runs, so it is set to -1, which is no slot, before use.
    static int opened;
    opened = -1;
    SetFieldPropertiesDialog([](TKLXFieldView&, int slot) {
        opened = slot;
        return false;
    });
    Key(VK_RETURN);
    EXPECT_EQ(opened, AmountSlot);
    // The callback is not tied to this mask, so it is removed before the next test.
    SetFieldPropertiesDialog(nullptr);
}

TEST_F(EditMode, ShiftMaskStaysRightOfTheOriginAndInsideTheCoordinates)
{
    Start();
    // GetMaskExtent returns what CalcMaskExtent last worked out, so it is recalculated after each
    // change before it is read.
    window->Manager->CalcMaskExtent();
    const TRect extent = window->Manager->GetMaskExtent();
    ASSERT_GT(extent.left, 0);
    const TRect name = Layout(NameSlot).WindowRect;
    // Asks for far more than there is room for. The mask moves only until its left edge is at 0,
    // and each field moves by that same distance, so the arrangement is kept.
    window->Manager->ShiftMask(-1000, 0);
    EXPECT_EQ(Layout(NameSlot).WindowRect.left, name.left - extent.left);
    window->Manager->CalcMaskExtent();
    EXPECT_EQ(window->Manager->GetMaskExtent().left, 0);
    window->Manager->ShiftMask(0, 32000);
    window->Manager->CalcMaskExtent();
    // The largest signed 16-bit number. A coordinate beyond it would come out negative, which the
    // check of the top edge would show.
    EXPECT_LE(window->Manager->GetMaskExtent().bottom, 32767);
    EXPECT_GT(Layout(NameSlot).WindowRect.top, 0) << "no coordinate wrapped";
}

TEST_F(EditMode, InsertAndDuplicateStackBelowTheMask)
{
    Start();
    window->Manager->CalcMaskExtent();
    const int bottom = window->Manager->GetMaskExtent().bottom;
    ASSERT_TRUE(window->Manager->InsertField());
    // LayOut uses the slots up to PlainSlot, so the next one is the first free.
    const int slot = PlainSlot + 1;
    ASSERT_TRUE(Layout(slot).IsUsed());
    const int height = NewFieldHeight(window->Manager->LineHeight(0));
    // A new field starts at 50, is 300 wide and leaves a quarter of its height free below the
    // mask: with a height of 24 and a bottom of 400 it would reach from 406 to 430.
    EXPECT_EQ(Layout(slot).WindowRect, TRect(50, bottom + height / 4, 350, bottom + height / 4 + height));
    EXPECT_TRUE(IsWindowVisible(Handle(slot)));
    EXPECT_EQ(GetFocus(), Handle(slot));

    // The inserted field is now the lowest, so the copy has to go below that one.
    window->Manager->CalcMaskExtent();
    const int below = window->Manager->GetMaskExtent().bottom;
    window->Manager->DuplicateField(AmountSlot);
    const int copy = slot + 1;
    ASSERT_TRUE(Layout(copy).IsUsed());
    EXPECT_STREQ(Layout(copy).Title, "Betrag");
    EXPECT_EQ(Layout(copy).Type, FieldNumber);
    EXPECT_EQ(Layout(copy).WindowRect.left, Layout(AmountSlot).WindowRect.left);
    // Directly at the lower edge, without the gap an inserted field gets, and in the column of its
    // original.
    EXPECT_EQ(Layout(copy).WindowRect.top, below);
    EXPECT_EQ(Layout(copy).WindowRect.Width(), Layout(AmountSlot).WindowRect.Width());
    EXPECT_TRUE(owner->IsDirty());
}

TEST_F(EditMode, NoFreeSlotIsSaid)
{
    // Marked before Start, so the manager already finds every slot taken.
    for (int n = 0; n < FieldSlotCount; ++n)
        Layout(n).InUse = 1;
    Start();
    answers->OnMessageBox([](const std::string&, const std::string&) { return IDOK; });
    EXPECT_FALSE(window->Manager->InsertField());
    window->Manager->DuplicateField(NameSlot);
    // One message from InsertField and one from DuplicateField, both with the same text.
    EXPECT_EQ(answers->MessageBoxTexts(),
              (std::vector<std::string>(2, "Es ist kein Datenfeld mehr verf\xFCgbar!")));
}

// A new document: three fields, stacked a quarter field height apart.
class NewDocument : public Mask {
protected:
    // Leaves the document without fields and without a record.
    void LayOut() override {}
};

TEST_F(NewDocument, AddFieldsStacksTheNewFields)
{
    Start();
    // Passed by reference and compared afterwards: it comes back as 3 when all three fields were
    // added.
    int count = 3;
    window->Manager->AddFields(count, false, 0);
    EXPECT_EQ(count, 3);
    const int height = NewFieldHeight(window->Manager->LineHeight(0));
    // In an empty mask the stack begins at 50 plus the gap. With a height of 24 the tops would be
    // 56, 86 and 116, each 6 below the field before.
    int top = 50 + height / 4;
    for (int n = 0; n < 3; ++n) {
        EXPECT_TRUE(Layout(n).IsUsed()) << n;
        EXPECT_EQ(Layout(n).WindowRect.left, 50) << n;
        EXPECT_EQ(Layout(n).WindowRect.top, top) << n;
        EXPECT_EQ(Layout(n).WindowRect.Width(), 300) << n;
        EXPECT_EQ(Layout(n).WindowRect.Height(), height) << n;
        top = Layout(n).WindowRect.bottom + height / 4;
    }
    // The slot after the third stays free, so no field too many was made.
    EXPECT_FALSE(Layout(3).IsUsed());
    Pump(100);
    SaveWindowShot(window->GetHandle(), "views-new-document");
}

// Deleting a sort key field: the field is emptied before the index is
// rebuilt, so the records follow the keys that remain.
class DeleteKey : public Mask {
protected:
    void LayOut() override
    {
        AddField(NameSlot, FieldText, "Name", {110, 20, 310, 44});
        AddField(AmountSlot, FieldText, "Nummer", {110, 60, 310, 84});
        // Sorted by name first and by number second. The number decides only between equal names,
        // which matters once the names are gone.
        data->Head.Header.SortOrder.field[0] = NameSlot;
        data->Head.Header.SortOrder.field[1] = AmountSlot;
        // Stored as b/1, then a/2, against the order of the names, so that record 0 is a/2 only if
        // the index sorts.
        for (auto [name, number] : {std::pair{"b", "1"}, std::pair{"a", "2"}}) {
            Value(NameSlot).Text = name;
            Value(AmountSlot).Text = number;
            std::int32_t position = -1;
            ASSERT_TRUE(data->AppendRecord(position, false));
        }
        ASSERT_TRUE(data->ReadRecord(0, false));
    }
};

TEST_F(DeleteKey, TheRecordsFollowTheRemainingKeys)
{
    ASSERT_EQ(Value(AmountSlot).Text.str(), "2") << "a before b";
    Start();
    std::vector<std::string> asked;
    answers->OnMessageBox([&](const std::string& text, const std::string&) {
        asked.push_back(text);
        // Only the question that begins with "Soll" gets a yes; the notice about sorting is just
        // confirmed.
        return text.rfind("Soll", 0) == 0 ? IDYES : IDOK;
    });
    window->Manager->DeleteField(NameSlot);
    // Stops the test here if a message is missing, since the next lines index both.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "Soll ich das Feld #1 mit dem Titel <Name> wirklich l\xF6schen?");
    EXPECT_EQ(asked[1], "Das Feld liegt im Sortierbereich, es ist eine Neusortierung notwendig!");
    EXPECT_EQ(window->Saves, 1) << "the shown record is stored first";
    EXPECT_FALSE(Layout(NameSlot).IsUsed());
    EXPECT_STREQ(Layout(NameSlot).Title, "Titel");
    // The field's window still exists after the deletion and is only hidden, so its handle can be
    // asked.
    EXPECT_FALSE(IsWindowVisible(Handle(NameSlot)));
    std::vector<std::string> numbers;
    for (std::int32_t i = 0; i < data->RecordCount(); ++i) {
        ASSERT_TRUE(data->ReadRecord(i, false));
        EXPECT_EQ(Value(NameSlot).Text.str(), "") << i;
        numbers.push_back(Value(AmountSlot).Text.str());
    }
    // Before, the names gave a/2, b/1. With the names empty the numbers decide, so the order turns
    // round; an index built before the field was emptied would still give 2, 1.
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2"}));
}

// The counterpart: after a no to the question, the field is still in use and the first record
// still has its name.
TEST_F(DeleteKey, NoLeavesFieldAndDataAlone)
{
    Start();
    answers->OnMessageBox([](const std::string&, const std::string&) { return IDNO; });
    window->Manager->DeleteField(NameSlot);
    EXPECT_TRUE(Layout(NameSlot).IsUsed());
    ASSERT_TRUE(data->ReadRecord(0, false));
    EXPECT_EQ(Value(NameSlot).Text.str(), "a");
}

} // namespace
} // namespace views_test
