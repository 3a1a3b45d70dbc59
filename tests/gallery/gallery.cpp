/*
 * Keeps the registry of gallery pages and the helpers that pages use to label widgets and hold
 * them in a state. The form takes over one page and attaches it to its client panel.
 */
#include "gallery/gallery.h"

#include "toolkit/widgets/static_element.h"

std::map<std::string, cGalleryPageMaker>& GalleryPages()
{
    // Local, so that it exists as soon as the first cGalleryEntry asks for it, in whatever order
    // the page files are initialised.
    static std::map<std::string, cGalleryPageMaker> pages;
    return pages;
}

cGalleryPage::~cGalleryPage()
{
    // Children go before the widgets that they lie in.
    while (!m_widgets.empty())
        m_widgets.pop_back();
}

void cGalleryPage::Note(int x, int y, const char* text)
{
    // Starts with no size, since the preferred size is known only once the text is set.
    auto& label = Add<cStaticElement>({x, y, 0, 0});
    label.SetTransparent(true);
    label.SetText(text, eTextAlign::Left, false);
    sSize size;
    label.GetPreferredSize(size);
    label.SetRect(x, y, size.width, size.height);
}

const char* cGalleryPage::Text(const char* section, int id) const
{
    return GetTableString(FetchSectionStrings(section), id);
}

void cGalleryPage::ShowFocused(cChildElement& widget)
{
    widget.SetFocusTo(&widget);
}

void cGalleryPage::ShowHovered(cChildElement& widget, sPoint at)
{
    widget.OnPointerEnter();
    widget.OnPointerMove(at.x, at.y);
}

void cGalleryPage::ShowPressed(cChildElement& widget, sPoint at)
{
    widget.OnPointerButton(at.x, at.y, kLeftButton, true, false, false);
    widget.ReleasePointer();
}

void cGalleryForm::OnCreate()
{
    cCustomForm::OnCreate();
    GetClientPanel()->AddChild(m_page.get(), 0, 0, -1, -1);
}
