#pragma once

#include "package/entries.h"
#include "toolkit/widgets/check_box.h"
#include "toolkit/widgets/panel.h"

#include <list>

class cInstallContext;

// Its caption, wrapped, on white. The text has the element's background colour. A message that names a path shows it
// whole where it can, broken at its slashes, and otherwise lets the middle of the path give way.
class cErrorDispl : public cChildElement
{
public:
    bool WantsDoubleBuffer() const override { return true; }
    void OnPaint(cCanvas& canvas) override;
    // The format's first "%s" stands for the path, its second for `other`.
    void SetPathMessage(const char* format, const char* path, const char* other);

private:
    _guardchar<char> m_format;
    _guardchar<char> m_path; // null for a caption without one
    _guardchar<char> m_other;
};

// The page that reports the install's result and offers to start the package's programs. For the GUI thread.
class cFinishPanel : public cPanelChild
{
public:
    void Prepare(const cInstallContext& context);
    // Waits for each program that has arguments.
    void RunCheckedPrograms();

    const char* GetStringSection() const override { return "zera::fin"; }
    void InitStyle() override;

private:
    struct sRunBox {
        sVUZUVRunItem item;
        cCheckBoxChild box;
    };

    void AddRunBoxes(const cInstallContext& context);

    cStaticElement m_result;
    cErrorDispl m_message;
    std::list<sRunBox> m_runBoxes;
};
