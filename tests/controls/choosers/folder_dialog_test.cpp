/*
 * Opens the folder chooser in a fake window, plays a user's clicks and keys on it and checks the
 * path that comes back. Run ties the two sides together: it hands the test's callback to the
 * window the fixture shares, calls ShowFolderChooseDialog and turns the outcome into a string. The
 * callback finds controls by caption or class and has to end the dialog itself where the test
 * needs a certain outcome. Expected paths and listings rest on the fixture's folder, which is
 * partly read back through shell commands.
 */
#include "controls/choosers/chooser_fixture.h"
#include "controls/dialogs/choosers/folder_tree.h"
#include "lang/library.h"

#include <sys/fsuid.h>
#include <unistd.h>

namespace {

class FolderDialog : public cChooserTest
{
protected:
    // The chosen folder, or "none".
    std::string Run(const std::string& initial, std::function<void(cFakeWindow&)> user,
                    const sFolderChooseOptions* options = nullptr)
    {
        // One buffer carries the proposal in and the choice out, so its text counts as chosen only
        // when the call returns true.
        _guardchar<char> path = initial.c_str();
        // The callback must be in place before the call, which returns only once the outcome is
        // known.
        window.onModal = std::move(user);
        return ShowFolderChooseDialog(&owner, "Title", path, options) ? path.Text() : "none";
    }

    // Its signature lets a test pass it to Run as the whole of the user's part.
    static void Select(cFakeWindow& dialog) { dialog.Click(Captioned(dialog.form, "Select")); }

    // Ends each caption with a line break, as the shell tools do, so the result compares directly
    // with their output. A folder without children gives an empty string.
    static std::string ChildrenOfCurrent(cFakeWindow& dialog)
    {
        const auto& tree = Descendant<cFolderTreeChild>(dialog.form);
        std::string names;
        for (auto* item = tree.GetFirstChildItem(tree.GetCurrentItem()); item; item = tree.GetNextItem(item))
            names += item->caption.Text() + std::string("\n");
        return names;
    }

    // Scrolls the row into view and pumps before handing it out, because callers aim the pointer
    // at it.
    static cTreeItemElement& RowInView(cFakeWindow& dialog, const std::string& caption)
    {
        auto& row = Captioned<cTreeItemElement>(dialog.form, caption);
        Descendant<cFolderTreeChild>(dialog.form).EnsureChildVisible(&row);
        dialog.Pump();
        return row;
    }
};

} // namespace

TEST_F(FolderDialog, StartsAtTheGivenFolderOrThatOfTheGivenFile)
{
    // Select is pressed in each case, so "none" means the proposal itself could not be chosen.
    // Surplus slashes vanish from the result, a regular file yields the folder it lies in, and a
    // pipe counts as neither.
    const std::pair<std::string, std::string> cases[] = {
        {folder / "alpha", folder / "alpha"},
        {"/" + folder / "/alpha//", folder / "alpha"},
        {folder / "report.txt", folder.Path()},
        {folder / ".cache/x", folder / ".cache/x"},
        {"/", "/"},
        {folder / "missing", "none"},
        {folder / "pipe", "none"},
        {"", "none"},
    };
    for (const auto& [initial, chosen] : cases)
        EXPECT_EQ(Run(initial, Select), chosen) << initial;

    // The path is a valid one here, so the refusal comes from the owner, which was never put into
    // a window.
    cChildElement withoutWindow;
    _guardchar<char> path = "/";
    EXPECT_FALSE(ShowFolderChooseDialog(&withoutWindow, "Title", path));
}

TEST_F(FolderDialog, ListsWhatFindSeesAndFollowsTheSelection)
{
    const std::string chosen = Run(folder.Path(), [&](cFakeWindow& dialog) {
        // With -L a link to a folder counts as a folder. The name test drops hidden entries and
        // also the starting point, whose name is a dot.
        EXPECT_EQ(ChildrenOfCurrent(dialog),
                  InFolder("find -L . -maxdepth 1 ! -name '.*' -type d -printf '%P\\n' | sort"));
        // The Computer row offers no folder to choose: Select leaves the dialog open on it.
        dialog.Click(RowInView(dialog, "Computer"));
        EXPECT_FALSE(Captioned(dialog.form, "New folder").IsEnabled());
        Select(dialog);
        EXPECT_FALSE(dialog.HasEnded());

        dialog.Click(RowInView(dialog, "alpha"));
        EXPECT_EQ(ChildrenOfCurrent(dialog), "inner\n");
        EXPECT_TRUE(Captioned(dialog.form, "New folder").IsEnabled());
        // Down steps from alpha to inner, which works only because the click has also opened
        // alpha's branch.
        dialog.Key(kKeyDown);
        dialog.Key(kKeyEnter);
    });
    EXPECT_EQ(chosen, folder / "alpha/inner");
}

TEST_F(FolderDialog, AFolderYetToBeMadeOpensAtItsNearestAncestor)
{
    for (const std::string& proposed : {folder / "alpha/new/deeper", std::string("/nowhere")}) {
        const std::string ancestor = proposed == "/nowhere" ? "/" : folder / "alpha";
        Run(proposed, [&](cFakeWindow& dialog) {
            const auto& tree = Descendant<cFolderTreeChild>(dialog.form);
            // The cast is unchecked, so the current item has to be a folder's item here and not
            // the Computer row.
            EXPECT_EQ(static_cast<cFolderTreeChild::cFolder*>(tree.GetCurrentItem())->path.View(), ancestor);
            // The tree stops at the ancestor, but the field keeps the whole proposal.
            EXPECT_STREQ(FieldOf(dialog).GetCaption(), proposed.c_str());
            EXPECT_TRUE(Captioned(dialog.form, "New folder").IsEnabled());
            dialog.Key(kKeyEscape);
        });
    }
}

TEST_F(FolderDialog, NamesThePlacesInTheUsersLanguage)
{
    const struct {
        int language;
        const char* places;
    } cases[] = {
        {kLangEnglish, "Home folder\nFile system\n"},
        {kLangGerman, "Persönlicher Ordner\nDateisystem\n"},
        {kLangJapanese, "ホームフォルダー\nファイルシステム\n"},
    };
    for (const auto& c : cases) {
        SetCurrentLanguage(c.language);
        Run("/", [&](cFakeWindow& dialog) {
            const auto& tree = Descendant<cFolderTreeChild>(dialog.form);
            std::string names;
            for (auto* item = tree.GetFirstChildItem(tree.GetFirstItem()); item; item = tree.GetNextItem(item))
                names += item->caption.Text() + std::string("\n");
            // Only the beginning is compared, so places listed after these two do not matter.
            EXPECT_TRUE(names.starts_with(c.places)) << names;
            // Escape works in any language, whereas a button would have to be found by its
            // translated caption.
            dialog.Key(kKeyEscape);
        });
    }
    // The setting outlives the dialog, and the other tests look for English captions.
    SetCurrentLanguage(kLangEnglish);
}

TEST_F(FolderDialog, ATypedPathIsOpenedFirstAndAcceptedTheSecondTime)
{
    const std::string chosen = Run("", [&](cFakeWindow& dialog) {
        // Each path differs from the one before, so Enter never accepts here, whether the folder
        // is missing, listed or hidden.
        for (const std::string& typed : {folder / "missing", folder / "alpha", folder / ".cache/"}) {
            FieldOf(dialog).SetText(typed.c_str());
            dialog.Key(kKeyEnter);
            EXPECT_FALSE(dialog.HasEnded());
        }
        // A hidden folder is not among the listed rows. Its row bears the full path, without the
        // typed slash at the end.
        EXPECT_TRUE(Captioned<cTreeItemElement>(dialog.form, folder / ".cache").IsSelected());
        EXPECT_EQ(ChildrenOfCurrent(dialog), "x\n");
        dialog.Key(kKeyEnter);
    });
    EXPECT_EQ(chosen, folder / ".cache");
}

TEST_F(FolderDialog, CreatesFoldersAndSaysWhyNot)
{
    const std::string chosen = Run(folder.Path(), [&](cFakeWindow& dialog) {
        const auto byButton = [&] { dialog.Click(Captioned(dialog.form, "New folder")); };
        // Return presses the focused button rather than the dialog's Select.
        const auto byReturn = [&] {
            dialog.form.SetFocusTo(&Captioned(dialog.form, "New folder"));
            dialog.Key(kKeyEnter);
        };
        EXPECT_EQ(NameNewFolder(dialog, "a.png", byButton), "Error: File already exists.");
        EXPECT_EQ(NameNewFolder(dialog, ".cache", byReturn), "Warning: Folder already exists.");
        EXPECT_EQ(NameNewFolder(dialog, "pipe", byButton), "Error: Special object already exists.");
        // The parent does not exist, so the name is free and yet the creation fails.
        EXPECT_EQ(NameNewFolder(dialog, "missing/x", byButton), "Error: Unable to create directory.");
        // The right click also makes Beta current, so the new folder lands there and is then the
        // one that Select returns.
        const auto byMenu = [&] { dialog.Click(dialog.CentreOf(RowInView(dialog, "Beta")), kRightButton); };
        EXPECT_EQ(NameNewFolder(dialog, "нова", byMenu), "");
        Select(dialog);
    });
    EXPECT_EQ(chosen, folder / "Beta/нова");
    // The mode is 0775 less the umask: a umask of 022 gives 755 on both sides.
    EXPECT_EQ(InFolder("stat -c %a Beta/нова"), InFolder("printf '%o\\n' $((0775 & ~$(umask)))"));
}

TEST_F(FolderDialog, AnUnreadableFolderIsEmptyButMayBeChosen)
{
    // Mode 111 lets a user pass through alpha but not list it. The outer folder needs 755 so that
    // another user can reach alpha at all.
    InFolder("chmod 755 .; chmod 111 alpha");
    // Root may read anything; for anyone else this changes nothing.
    constexpr uid_t kNobody = 65534;
    setfsuid(kNobody);
    const std::string chosen = Run(folder / "alpha", [&](cFakeWindow& dialog) {
        EXPECT_EQ(ChildrenOfCurrent(dialog), "");
        Select(dialog);
    });
    // The changed identity belongs to the thread and not to the dialog, so it must be put back
    // before the test goes on.
    setfsuid(geteuid());
    InFolder("chmod 755 alpha");
    EXPECT_EQ(chosen, folder / "alpha");
}

TEST_F(FolderDialog, OptionsShowHiddenFoldersAndRelabelOthers)
{
    struct cHook : cFolderChooseHook {
        bool DescribeFolder(const char* path, _guardchar<char>& label, int&) override
        {
            // The label is filled in for every folder, but the result is true for Beta alone, so a
            // label returned with false must be ignored.
            label = "zeta";
            return std::string_view(path).ends_with("/Beta");
        }
    } hook;
    const sFolderChooseOptions options{.offerNewFolder = false, .showHidden = true, .hook = &hook};
    const auto user = [&](cFakeWindow& dialog) {
        // Beta sorts by its new label: under its own name it would stand before link.
        EXPECT_EQ(ChildrenOfCurrent(dialog), ".cache\nalpha\nlink\nzeta\n");
        EXPECT_THROW(Captioned(dialog.form, "New folder"), std::runtime_error);
        dialog.Click(Captioned(dialog.form, "Cancel"));
        EXPECT_TRUE(dialog.HasEnded());
    };
    EXPECT_EQ(Run(folder.Path(), user, &options), "none");
}
