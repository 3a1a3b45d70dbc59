#pragma once

#include "controls/descendants.h"
#include "controls/edit/edit.h"
#include "support/fake_window.h"
#include "support/files.h"
#include "support/tools.h"

#include <gtest/gtest.h>

// An owner for the dialogs, and a folder with something of every kind in it.
class cChooserTest : public testing::Test
{
protected:
    cChooserTest()
    {
        InFolder("mkdir -p alpha/inner Beta .cache/x; head -c 3000 /dev/zero >report.txt; touch Zoo.png a.png .secret;"
                 "touch -d '2020-03-04 05:06:07' alpha/old.TXT a.png; ln -s alpha link; ln -s nothing dangling;"
                 "mkfifo pipe");
    }

    std::string InFolder(const std::string& command) const
    {
        return RunTool("export LC_ALL=C; cd " + ShellQuote(folder.Path()) + " && " + command);
    }

    // Enters the name in the form that `open` brings up. Gives the first line of the message that follows, if any.
    std::string NameNewFolder(cFakeWindow& dialog, const char* name, const std::function<void()>& open)
    {
        std::string message;
        dialog.onModal = [&](cFakeWindow& modal) {
            if (modal.title == "Enter new folder name") {
                modal.Key(kKeyEnter);
                EXPECT_FALSE(modal.HasEnded()) << "an empty name";
                modal.Type(name);
                modal.Click(Captioned(modal.form, "Accept"));
            } else if (modal.title.empty()) {
                modal.Click(Captioned(modal.form, "New folder"));
            } else {
                const sPainting painting = modal.Paint();
                message = modal.title + ": " +
                          std::ranges::min(painting.texts, {}, [](const auto& text) { return text.box.y; }).text;
            }
        };
        open();
        return message;
    }

    // The one that is not part of a combo box.
    static cEditChild& FieldOf(cFakeWindow& dialog)
    {
        return Descendant<cEditChild>(dialog.form,
                                      [&](auto& edit) { return edit.GetParent()->GetParent() == &dialog.form; });
    }

    cTempFolder folder;
    cChildElement owner;
    cFakeWindow window{owner, 100, 100};
};
