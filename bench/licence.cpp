// The first paint of a licence, which includes its layout: the largest source against a tenth of it.
#include "bench.h"
#include "sidoc/compiler.h"
#include "sidoc/loader.h"
#include "sidoc/viewer/viewer.h"
#include "system/io/mem_io_target.h"
#include "x11/framework.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

constexpr size_t kLargestSource = 4 << 20;

std::string ReadLicence()
{
    std::ostringstream content;
    content << std::ifstream("/usr/share/common-licenses/GPL-3").rdbuf();
    std::string text = content.str();
    std::erase(text, '<');
    // A file that cannot be opened also ends up here. Empty text must not go further, since the
    // doubling in LoadPage would never reach its size.
    if (text.empty())
        throw std::runtime_error("The licence is missing");
    return text;
}

// The text, repeated up to that size.
void LoadPage(cSiDocLoader& loader, std::string text, size_t size)
{
    // Doubling overshoots and substr cuts back: 30,000 bytes grow to 60,000 and 120,000 for a page
    // of 100,000. A size equal to the text's own leaves it unchanged.
    while (text.size() < size)
        text += text;
    const std::string folder = "build/x86_64/bench/licence-page";
    std::filesystem::create_directories(folder);
    // Both streams are temporaries that close at the end of their statement, so the files are
    // complete before the compiler reads them.
    std::ofstream(folder + "/index") << "ENG = \"./page\"";
    std::ofstream(folder + "/page") << text.substr(0, size);

    _ordtree<cStrKey, int> langCodes;
    cMemIOTarget target;
    sSiDocCompileError error;
    _typebuf<unsigned char> bytes;
    if (!CompileSiDoc(langCodes, (folder + "/index").c_str(), &target, error) || !target.CopyTo(bytes) ||
        !loader.Load(bytes.data, bytes.count))
        throw std::runtime_error("The licence does not compile");
}

class cLicenceForm : public cChildElement
{
public:
    void OnCreate() override { AddChild(&m_viewer, 0, 0, -1, -1); }
    void PaintChildren(cCanvas& canvas) override
    {
        // Set before measuring, so that a paint arriving during or after the measurement returns
        // at once.
        if (std::exchange(m_measured, true))
            return;
        std::printf("%-60s %9.2f ms\n", "first paint of GPL-3", FirstPaint(canvas, m_text.size()) * 1e3);
        const double tenth = FirstPaint(canvas, kLargestSource / 10);
        // Ten times the text may take up to 12 times as long, which allows roughly linear growth;
        // quadratic growth would come to about 100.
        ReportRatio("first paint of a 4 MiB licence / of a tenth of it", FirstPaint(canvas, kLargestSource), tenth, 12);
        EndModal(0);
    }

private:
    // Compiling and loading happen before the timing, which covers only setting, painting and
    // clearing the document.
    double FirstPaint(cCanvas& canvas, size_t size)
    {
        cSiDocLoader loader;
        LoadPage(loader, m_text, size);
        return BestSeconds([&] {
            m_viewer.SetDocument(loader.GetDocument(0));
            m_viewer.PaintChildren(canvas);
            // Clearing makes the next run set the document afresh. It also leaves the viewer
            // without a pointer into `loader`, which is gone when this method returns.
            m_viewer.SetDocument(nullptr);
        });
    }

    // Read while the form is constructed, so a missing licence throws before the window runs.
    const std::string m_text = ReadLicence();
    cSiDocViewer m_viewer;
    bool m_measured = false;
};

} // namespace

int main()
{
    const auto maker = StartToolkit(nullptr, nullptr, 0);
    return maker ? maker->RunModalWindow("Licence", 410, 290, std::make_unique<cLicenceForm>()) : 1;
}
