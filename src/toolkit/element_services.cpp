// What an element asks of the window of its top-level element.
#include "toolkit/action_queue.h"
#include "toolkit/element.h"
#include "xwin/ui_fonts.h"
#include "xwin/window_request_target.h"

#include <cstring>

namespace {

constexpr int kBoldCharWidth = 6;

} // namespace

cWindowRequestTarget* cChildElement::GetWindow() const
{
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    return Root().m_window;
}

const char* cChildElement::GetString(int id) const
{
    // Jobs look their texts up too.
    const cSafeCriticalSectionAccess access(ActionQueueLock());
    if (m_strings || !m_parent || GetStringSection())
        return GetTableString(m_strings, id);
    return m_parent->GetString(id);
}

const char* cChildElement::GetStringVia(const cChildElement* anchor, int id)
{
    if (!m_strings && anchor) {
        const char* const section = GetStringSection();
        if (!section)
            return anchor->GetString(id);
        m_strings = anchor->FetchSectionStrings(section);
    }
    return GetTableString(m_strings, id);
}

const cStringTable* cChildElement::FetchSectionStrings(const char* sectionKey) const
{
    cWindowRequestTarget* const window = GetWindow();
    return window ? window->GetSectionStrings(sectionKey) : nullptr;
}

cFontObject* cChildElement::GetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic)
{
    if (m_parent)
        return m_parent->GetFont(charWidth, height, face, bold, underline, italic);
    return m_window ? m_window->GetFont(charWidth, height, face, bold, underline, italic) : nullptr;
}

cFontObject* cChildElement::GetDefaultFont()
{
    return GetFont(kUIFontCharWidth, kUIFontHeight, GetUIFaceName(), false, false, false);
}

cFontObject* cChildElement::GetDefaultBoldFont()
{
    return GetFont(kBoldCharWidth, kUIFontHeight, GetUIFaceName(), true, false, false);
}

cFontObject* cChildElement::GetDefaultUnderlineFont()
{
    return GetFont(kUIFontCharWidth, kUIFontHeight, GetUIFaceName(), false, true, false);
}

cFontObject* cChildElement::GetDefaultItalicFont()
{
    return GetFont(kUIFontCharWidth, kUIFontHeight, GetUIFaceName(), false, false, true);
}

bool cChildElement::MeasureText(const char* text, sSize& out, const cFontObject* font) const
{
    out = {};
    cWindowRequestTarget* const window = GetWindow();
    return window && window->MeasureText(font, text, out);
}

bool cChildElement::SetClipboardText(const char* text, int count)
{
    if (count == -1)
        count = static_cast<int>(text ? std::strlen(text) + 1 : 1);
    cWindowRequestTarget* const window = GetWindow();
    return window && window->SetClipboardText(text, count);
}

bool cChildElement::GetClipboardText(_typebuf<char>& out)
{
    _typebuf<char> text;
    cWindowRequestTarget* const window = GetWindow();
    if (!window || !window->GetClipboardText(text) || text.IsEmpty())
        return false;
    text.ResizeKeeping(text.count + 1);
    out = std::move(text);
    return true;
}

bool cChildElement::GetClipboardString(_guardchar<char>& out)
{
    _typebuf<char> text;
    if (!GetClipboardText(text))
        return false;
    out = text.data;
    return true;
}

bool cChildElement::HasClipboardText(bool format)
{
    cWindowRequestTarget* const window = GetWindow();
    return window && window->HasClipboardText(format);
}

bool cChildElement::SetSelectionText(const char* text, int length)
{
    cWindowRequestTarget* const window = GetWindow();
    return window && window->SetSelectionText(text, length);
}

bool cChildElement::GetSelectionText(_typebuf<char>& out)
{
    cWindowRequestTarget* const window = GetWindow();
    return window && window->GetSelectionText(out);
}

// A press in the window that is about to be disabled would never see its release.
cWindowRequestTarget* cChildElement::PrepareModalRun()
{
    if (IsOnWindowThread())
        GetTopLevel()->CancelCapture();
    return GetWindow();
}

int cChildElement::RunModal(const char* caption, int width, int height, std::unique_ptr<cChildElement> form,
                            bool resizable)
{
    cWindowRequestTarget* const window = PrepareModalRun();
    return window ? window->RunModalChild(caption, width, height, std::move(form), resizable) : kModalFailed;
}

int cChildElement::RunPopup(int x, int y, int width, int height, std::unique_ptr<cChildElement> popup)
{
    cWindowRequestTarget* const window = PrepareModalRun();
    return window ? window->RunModalPopup(x, y, width, height, std::move(popup)) : kModalFailed;
}

bool cChildElement::EndModal(int result)
{
    cWindowRequestTarget* const window = GetWindow();
    if (window)
        window->EndModal(result);
    return window != nullptr;
}

cWindowHolder* cChildElement::CreatePopup(int x, int y, int width, int height, cChildElement* popup, bool takeFocus)
{
    cWindowRequestTarget* const window = GetWindow();
    return window ? window->CreatePopup(x, y, width, height, popup, takeFocus) : nullptr;
}

bool cChildElement::SetCursor(int shape)
{
    return m_parent ? m_parent->SetCursor(shape) : m_window && m_window->SetCursor(shape);
}

bool cChildElement::ActivateWindow()
{
    return m_parent ? m_parent->ActivateWindow() : m_window && m_window->BringToFront();
}

bool cChildElement::SetWindowVisible(bool visible)
{
    return m_parent ? m_parent->SetWindowVisible(visible) : m_window && m_window->SetVisible(visible);
}

void cChildElement::SetWindowTitle(const char* text, int length)
{
    if (m_window)
        m_window->SetTitle(_guardchar<char>(text, length).text);
}

cXWnd* cChildElement::GetNativeWindow()
{
    cWindowRequestTarget* const window = GetWindow();
    return window ? window->GetNativeWindow() : nullptr;
}

bool cChildElement::AcceptDroppedFiles()
{
    if (!m_acceptsDrops)
        m_acceptsDrops = m_parent ? m_parent->AcceptDroppedFiles() : m_window && m_window->AcceptDroppedFiles();
    return m_acceptsDrops;
}

int cChildElement::CallWindowHookA(int value)
{
    cWindowRequestTarget* const window = GetWindow();
    return window ? window->SpareQueryA(value) : 0;
}

int cChildElement::CallWindowHookB(int value)
{
    cWindowRequestTarget* const window = GetWindow();
    return window ? window->SpareQueryB(value) : 0;
}

sPoint cChildElement::GetScreenOrigin()
{
    sPoint corner;
    MapToParent(corner);
    return corner;
}

bool cChildElement::GetScreenSize(sSize& out)
{
    cWindowRequestTarget* const window = GetWindow();
    return window && window->GetScreenSize(out);
}

bool cChildElement::GetWorkAreaSize(sSize& out)
{
    cWindowRequestTarget* const window = GetWindow();
    return window && window->GetWorkAreaSize(out);
}

int cChildElement::GetDPI()
{
    cWindowRequestTarget* const window = GetWindow();
    return window ? window->GetDPI() : cWindowRequestTarget::kDefaultDPI;
}
