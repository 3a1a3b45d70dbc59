#include "controls/dialogs/choosers/file_dialog.h"

#include "controls/choosers/chooser_fixture.h"
#include "lang/library.h"

#include <filesystem>
#include <set>

namespace {

class FileDialog : public cChooserTest
{
protected:
    FileDialog() { descriptor.folder = folder.Path().c_str(); }

    bool Run(decltype(ShowFileSaveDialog) show, const std::function<void(cFakeWindow&)>& user)
    {
        window.onModal = [&](cFakeWindow& dialog) {
            AwaitListing(dialog);
            user(dialog);
        };
        return show(&owner, "Title", descriptor);
    }

    static void AwaitListing(cFakeWindow& dialog)
    {
        dialog.PumpUntil(
            [&] { return Descendant<cNavigationChild>(dialog.form).GetState() != eNavigationState::Busy; });
    }

    static cFileListChild& ListOf(cFakeWindow& dialog) { return Descendant<cFileListChild>(dialog.form); }

    static void Enter(cFakeWindow& dialog, const std::string& text)
    {
        FieldOf(dialog).SetText(text.c_str());
        dialog.Key(kKeyEnter);
        AwaitListing(dialog);
    }

    // A line for each row.
    static std::string Cells(cFakeWindow& dialog, std::initializer_list<int> columns = {1})
    {
        const cFileListChild& list = ListOf(dialog);
        std::string text;
        for (int row = list.GetFirstDisplayedRow(); row != kNoRow; row = list.GetNextDisplayedRow(row)) {
            for (const int column : columns)
                text += list.GetCellTextPtr(row, column) + std::string("|");
            text.back() = '\n';
        }
        return text;
    }

    void SetFilters(std::initializer_list<sFileFilter> filters)
    {
        descriptor.filters.Resize(filters.size());
        std::ranges::copy(filters, descriptor.filters.data);
    }

    sFileChooseDesc descriptor;
};

} // namespace

TEST_F(FileDialog, ListsWhatFindAndStatSee)
{
    const std::string expected = InFolder(R"(
        list() { find -L . -mindepth 1 -maxdepth 1 ! -name '.*' -type $1 -printf '%P\n' | sort; }
        when() { date -r $1 '+%d.%m.%Y %H:%M:%S'; }
        for name in $(list d); do echo "$name|$(when $name)|File folder|"; done
        for name in $(list f); do echo "$name|$(when $name)|File|$(($(stat -Lc %s $name) / 1024)) KB"; done)");
    EXPECT_FALSE(Run(ShowFileOpenDialog, [&](cFakeWindow& dialog) {
        EXPECT_EQ(Cells(dialog, {1, 2, 3, 4}), expected);
        dialog.Click(Captioned(dialog.form, "Date"));
        EXPECT_TRUE(Cells(dialog).starts_with("a.png\n"));
        dialog.Click(Captioned(dialog.form, "Name"));
        dialog.Click(Captioned(dialog.form, "Name"));
        dialog.Key(kKeyF5);
        AwaitListing(dialog);
        EXPECT_EQ(Cells(dialog, {1, 2, 3, 4}), expected);
        dialog.Key(kKeyEscape);
        EXPECT_TRUE(dialog.HasEnded());
    }));
}

TEST_F(FileDialog, FiltersAndTypedPatternsNarrowTheFiles)
{
    SetFilters({{"Pictures", "*.png;*.gif", nullptr}, {nullptr, "*", nullptr}, {"Texts", "*.txt", "txt"}});
    descriptor.filterIndex = 1;
    descriptor.showHidden = true;
    const std::string folders = ".cache\nBeta\nalpha\nlink\n";
    Run(ShowFileOpenDialog, [&](cFakeWindow& dialog) {
        EXPECT_EQ(Cells(dialog), folders + "Zoo.png\na.png\n");
        auto& filterBox = Descendant<cComboBoxChild>(dialog.form);
        filterBox.Select(2, true);
        dialog.Pump();
        EXPECT_EQ(Cells(dialog), folders + "report.txt\n");
        Enter(dialog, "?.png");
        EXPECT_EQ(Cells(dialog), folders + "a.png\n");
        EXPECT_STREQ(filterBox.GetCaption(), "Custom (?.png)");
        EXPECT_FALSE(dialog.HasEnded());
    });
    EXPECT_EQ(descriptor.filterIndex, 2);
}

TEST_F(FileDialog, ATypedNameMeansTheListedFolder)
{
    const cTempFolder elsewhere;
    WriteWholeFile(elsewhere / "x.txt", "");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.Path());
    InFolder("mkdir -p ." + ShellQuote(elsewhere.Path()));
    SetFilters({{"Texts", "*.txt", "txt"}});

    const struct {
        bool saving;
        std::string typed, chosen;
    } cases[] = {
        {true, "x.txt", folder / "x.txt"},
        {false, "x.txt", ""},
        {true, "report", folder / "report.txt"},
        {true, "alpha/old.TXT", folder / "alpha/old.TXT.txt"},
        {false, "alpha/old.TXT", folder / "alpha/old.TXT"},
        {true, elsewhere / "new", elsewhere / "new.txt"},
        {true, "/in-the-root.txt", "/in-the-root.txt"},
        {true, "missing/x.txt", ""},
        {true, "pipe", ""},
        {true, "", ""},
    };
    for (const auto& c : cases) {
        const bool accepted = Run(c.saving ? ShowFileSaveDialog : ShowFileOpenDialog,
                                  [&](cFakeWindow& dialog) { Enter(dialog, c.typed); });
        EXPECT_EQ(accepted ? descriptor.name.Text() : "", c.chosen) << c.typed;
    }
    std::filesystem::current_path(before);
}

TEST_F(FileDialog, BrowsesByNameRowSegmentAndPlace)
{
    descriptor.folder = "/missing";
    descriptor.name = (folder / "offered").c_str();
    EXPECT_TRUE(Run(ShowFileSaveDialog, [&](cFakeWindow& dialog) {
        EXPECT_STREQ(FieldOf(dialog).GetCaption(), "offered");
        dialog.Type("rep");
        Enter(dialog, "alpha");
        EXPECT_FALSE(dialog.HasEnded()) << "Enter also reaches the list, whose current row was a file";
        EXPECT_EQ(Cells(dialog), "inner\nold.TXT\n");

        dialog.Click(Captioned(dialog.form, std::filesystem::path(folder.Path()).filename()));
        AwaitListing(dialog);
        EXPECT_STREQ(ListOf(dialog).GetCellTextPtr(ListOf(dialog).GetSelectedRow(), 1), "alpha");
        dialog.Key(kKeyEnter);
        AwaitListing(dialog);
        EXPECT_EQ(ListOf(dialog).GetFolder(), folder / "alpha");
        EXPECT_FALSE(dynamic_cast<cFileChooseDialog&>(dialog.form).NavigateTo("C:"));

        dialog.Click(Captioned(dialog.form, "Places"));
        EXPECT_TRUE(Cells(dialog).starts_with("Home folder\nFile system\n"));
        EXPECT_FALSE(Captioned(dialog.form, "New folder").IsEnabled());
        Enter(dialog, "./relative");
        EXPECT_FALSE(dialog.HasEnded());
        Enter(dialog, folder / "absolute");
    }));
    EXPECT_EQ(descriptor.name.Text(), folder / "absolute");
}

TEST_F(FileDialog, CreatesFoldersAndSaysWhyNot)
{
    Run(ShowFileSaveDialog, [&](cFakeWindow& dialog) {
        const auto create = [&](const char* name) {
            return NameNewFolder(dialog, name, [&] { dialog.Click(Captioned(dialog.form, "New folder")); });
        };
        EXPECT_EQ(create("a.png"), "Error: File already exists.");
        EXPECT_EQ(create("pipe"), "Error: Special object already exists.");
        EXPECT_EQ(create("missing/x"), "Error: Unable to create directory.");
        EXPECT_EQ(create("fresh"), "");
        AwaitListing(dialog);
        EXPECT_EQ(ListOf(dialog).GetFolder(), folder / "fresh");
    });
}

TEST_F(FileDialog, AMultipleChoiceIsCollectedAfreshWhenThePanelRefuses)
{
    struct cPanel : cFileChooseExtraPanel {
        int asked = 0;
        bool CanAccept() override { return ++asked > 1; }
        int GetPanelWidth() const override { return 600; }
        int GetPanelHeight() const override { return 30; }
    } panel;
    descriptor.extraPanel = &panel;
    descriptor.multipleChoice = true;
    EXPECT_TRUE(Run(ShowFileOpenDialog, [&](cFakeWindow& dialog) {
        EXPECT_EQ(dialog.rect.width, 600);
        dialog.Key(kKeyEnd);
        dialog.Key('A', false, true);
        dialog.Click(Captioned(dialog.form, "Open"));
        EXPECT_FALSE(dialog.HasEnded());
        dialog.Click(Captioned(dialog.form, "Open"));
    }));
    std::set<std::string> chosen{descriptor.name.text};
    for (const auto& path : descriptor.furtherFiles)
        chosen.insert(path.text);
    EXPECT_EQ(descriptor.furtherFiles.Count(), 2u);
    EXPECT_EQ(chosen, (std::set{folder / "Zoo.png", folder / "a.png", folder / "report.txt"}));
}

TEST_F(FileDialog, CancellingDuringTheFirstReadingOrShowingNothingIsNoChoice)
{
    InFolder("seq 5000 | xargs touch");
    window.onModal = [](cFakeWindow& dialog) { dialog.Key(kKeyEscape); };
    for (int round = 0; round < 3; ++round)
        EXPECT_FALSE(ShowFileSaveDialog(&owner, "Title", descriptor));

    cChildElement withoutWindow;
    EXPECT_FALSE(ShowFileSaveDialog(&withoutWindow, "Title", descriptor));
    EXPECT_FALSE(ShowFileOpenDialog(nullptr, "Title", descriptor));
}

TEST_F(FileDialog, NamesThePlacesInTheUsersLanguage)
{
    SetCurrentLanguage(kLangGerman);
    Run(ShowFileOpenDialog, [&](cFakeWindow& dialog) {
        dialog.Click(Captioned(dialog.form, "Orte"));
        AwaitListing(dialog);
        EXPECT_TRUE(Cells(dialog).starts_with("Persönlicher Ordner\nDateisystem\n")) << Cells(dialog);
        dialog.Key(kKeyEscape);
    });
    SetCurrentLanguage(kLangEnglish);
}

TEST_F(FileDialog, OpensAFileWhoseNameIsNotUtf8)
{
    InFolder("mkdir odd && touch odd/$(printf 'bad\\377.txt')");
    const std::string odd = folder / "odd";
    descriptor.folder = odd.c_str();
    for (const bool byButton : {true, false}) {
        EXPECT_TRUE(Run(ShowFileOpenDialog, [&](cFakeWindow& dialog) {
            dialog.Key(kKeyEnd);
            // The field can only show the byte as a character.
            EXPECT_STREQ(FieldOf(dialog).GetCaption(), "badÿ.txt");
            if (byButton) {
                dialog.Click(Captioned(dialog.form, "Open"));
            } else {
                FieldOf(dialog).Focus();
                dialog.Key(kKeyEnter);
            }
        })) << byButton;
        EXPECT_EQ(descriptor.name.View(), odd + "/bad\xFF.txt") << byButton;
    }
}
