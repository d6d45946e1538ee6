// An overwrite question answered No, in a program of its own: it makes a
// Program Manager group too.
#include "tests/install/ui/InstallFixture.h"

using namespace install_test;

namespace {

// One scripted run: the first callback plays the user in the dialog and types the target, the
// second answers each question with No. The old KARTOLIX.EXE already stands in the target while
// README does not, so one run shows both a refused and a plain copy.
TEST_F(Installation, AnOverwriteAnsweredNoKeepsTheOldFileButMakesTheItem)
{
    MakeDisks({{"Programm", "KARTOLIX.EXE", 1, true, "Kartolix", 20000, true},
               {"Programm", "README", 1, false, nullptr, 300, true}},
              "Kartolix Behalten");
    std::string target = Dir.Path("ziel");
    fs::create_directories(target);
    Dir.Write("ziel\\KARTOLIX.EXE", "die alte Fassung");
    Run(
        [&](HWND dialog) {
            DialogAnswers::TypeText(GetDlgItem(dialog, IDC_TARGET_FIRST), target);
            return IDOK;
        },
        [&](const std::string&, const std::string&) { return IDNO; });
    // The question quotes the path in lower case, so the expected path is lowered too. The cast is
    // needed because tolower is undefined for negative char values.
    std::string installed = target + "\\kartolix.exe";
    for (char& c : installed)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    ASSERT_EQ(Seen.size(), 1u) << "README is new: no question";
    // The literal is split after \xFC because a hex escape takes in all hex digits that follow,
    // and the b would be one.
    EXPECT_EQ(Seen[0], "Datei: " + installed + "\nDiese Datei existiert bereits, soll ich sie \xFC" "berschreiben?");
    EXPECT_EQ(Dir.Read("ziel\\KARTOLIX.EXE"), "die alte Fassung");
    EXPECT_EQ(Dir.Read("ziel\\README"), Originals["README"]);
    EXPECT_TRUE(fs::exists(StartMenuGroup("Kartolix Behalten") + "\\Kartolix.lnk"));
    RemoveGroup("Kartolix Behalten");
}

}  // namespace
