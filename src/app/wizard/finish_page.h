#pragma once

#include "package/entries.h"
#include "toolkit/widgets/check_box.h"
#include "toolkit/widgets/panel.h"

#include <list>

class cInstallContext;

// Its caption, wrapped, on white. The text has the element's background colour.
class cErrorDispl : public cChildElement
{
public:
    bool WantsDoubleBuffer() const override { return true; }
    void OnPaint(cCanvas& canvas) override;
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
