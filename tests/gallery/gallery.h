// A form that shows every widget in every state, a page at a time. To look at it:
//
//     PKGDECK_GALLERY=/tmp/shots ./dev test gallery
//
// leaves <page>-<language>.png in that folder. A new page is a file in pages/ with a class derived from cGalleryPage
// and one cGalleryEntry.
#pragma once

#include "toolkit/widgets/custom_form.h"

#include <functional>
#include <map>
#include <string>

inline constexpr sSize kGallerySize{760, 560};

// Builds its widgets in OnCreate.
class cGalleryPage : public cPanelChild
{
public:
    ~cGalleryPage() override;

protected:
    // The page owns the widget.
    template <typename Widget>
    Widget& Add(const sRect& place, cChildElement* parent = nullptr)
    {
        Widget& widget = Own<Widget>();
        (parent ? parent : this)->AttachChild(&widget, place.x, place.y, place.width, place.height);
        return widget;
    }
    // Without attaching it.
    template <typename Widget>
    Widget& Own()
    {
        return static_cast<Widget&>(*m_widgets.emplace_back(std::make_unique<Widget>()));
    }

    // A line that says what stands beside or below it.
    void Note(int x, int y, const char* text);
    // One of the toolkit's texts in the current language.
    const char* Text(const char* section, int id) const;

    // These put a widget into a state and leave it there, whatever happens to the others.
    static void ShowFocused(cChildElement& widget);
    static void ShowHovered(cChildElement& widget, sPoint at = {});
    static void ShowPressed(cChildElement& widget, sPoint at = {});

private:
    std::vector<std::unique_ptr<cChildElement>> m_widgets;
};

using cGalleryPageMaker = std::function<std::unique_ptr<cGalleryPage>()>;
// By name.
std::map<std::string, cGalleryPageMaker>& GalleryPages();

template <typename Page>
struct cGalleryEntry {
    explicit cGalleryEntry(const char* name)
    {
        GalleryPages()[name] = [] { return std::make_unique<Page>(); };
    }
};

class cGalleryForm : public cCustomForm
{
public:
    explicit cGalleryForm(std::unique_ptr<cGalleryPage> page) : m_page(std::move(page)) {}

    void OnCreate() override;

private:
    std::unique_ptr<cGalleryPage> m_page;
};
