// Opens the file dialog or the folder dialog on a folder, and prints the seconds until its entries are painted and the
// dialog is gone again.
#include "bench.h"
#include "controls/dialogs/choosers/file_dialog.h"
#include "controls/dialogs/choosers/folder_dialog.h"
#include "x11/framework.h"

namespace {

// Ends with the first painting after a `Sender` has posted `code`.
template <typename Dialog, typename Sender, int code>
class cTimedDialog : public Dialog
{
public:
    using Dialog::Dialog;

    bool OnAction(cChildElement* sender, cChildAction* action) override
    {
        if (action->code == code && dynamic_cast<Sender*>(sender)) {
            m_filled = true;
            this->Invalidate();
        }
        return Dialog::OnAction(sender, action);
    }

    void PaintChildren(cCanvas& canvas) override
    {
        Dialog::PaintChildren(canvas);
        if (m_filled)
            this->EndModal(0);
    }

private:
    bool m_filled = false;
};

using cTimedFileDialog = cTimedDialog<cFileChooseDialog, cNavigationChild, cNavigationChild::kActionPath>;
using cTimedFolderDialog = cTimedDialog<cFolderChooseDialog, cEditChild, kActionFocusChanged>;

} // namespace

int main(int argc, char** argv)
{
    const auto maker = StartToolkit(nullptr, nullptr, 0);
    if (argc != 3 || !maker)
        return 1;
    const auto showFiles = [&] {
        sFileChooseDesc descriptor;
        descriptor.folder = argv[2];
        maker->RunModalWindow("Files", 500, 350, std::make_unique<cTimedFileDialog>(descriptor, eFileChooseMode::Save));
    };
    const auto showFolders = [&] {
        _guardchar<char> path = argv[2];
        maker->RunModalWindow("Folders", 500, 600, std::make_unique<cTimedFolderDialog>(path, sFolderChooseOptions()));
    };
    std::printf("%f\n", std::string_view(argv[1]) == "file" ? BestSeconds(showFiles) : BestSeconds(showFolders));
}
