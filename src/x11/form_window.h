#pragma once

#include "x11/native_window.h"
#include "xwin/unit_scaler.h"
#include "xwin/window_holder.h"
#include "xwin/window_request_target.h"

#include <optional>

class cLangStringSet;
struct sModalRun;

// As a window's x or y: centre it on the screen.
inline constexpr int kCentred = -1;

// The window of a form, which it owns. It turns events into calls on the form, paints it and answers its requests.
// Places are in device pixels; the string set and the scaler may be null.
class cXTranslator final : public cXWnd, public cWindowRequestTarget
{
public:
    cXTranslator(cLangStringSet* strings, const cUnitScaler* scaler);
    ~cXTranslator() override;

    void SetStringSet(cLangStringSet* strings) { m_strings = strings; }

    bool CreateModeless(cXWnd* owner, const char* title, sRect place, std::unique_ptr<cChildElement> form,
                        bool resizable);
    int RunModal(cXWnd* owner, const char* title, sRect place, std::unique_ptr<cChildElement> form, bool resizable);
    // The same, centred on the owner and sized in logical units.
    int RunModalOver(cWindowRequestTarget* owner, const char* title, sSize size, std::unique_ptr<cChildElement> form,
                     bool resizable);
    int RunPopup(cXWnd* owner, const sRect& place, std::unique_ptr<cChildElement> element);
    // Unbinds the form and leaves it to whoever else knows it.
    void ForgetForm();

    bool HandleEvent(XEvent& event) override;
    void HandleRequest(const sWindowRequest& request) override;

    void EndModal(int result) override { cXWnd::EndModal(result); }
    void Invalidate(const sRectEdges* area) override;
    bool PostNotification(cChildElement* element) override;
    bool PostRequest(cChildElement* element) override;
    int RunModalChild(const char* title, int width, int height, std::unique_ptr<cChildElement> form,
                      bool resizable) override;
    int RunModalPopup(int x, int y, int width, int height, std::unique_ptr<cChildElement> element) override;
    cWindowHolder* CreatePopup(int x, int y, int width, int height, cChildElement* element, bool takeFocus) override;
    void Close() override { Destroy(); }
    bool Iconify() override { return cXWnd::Iconify(); }
    bool Maximize() override { return cXWnd::Maximize(); }
    bool BringToFront() override { return Activate(); }
    bool SetVisible(bool visible) override
    {
        cXWnd::SetVisible(visible);
        return true;
    }
    bool MoveResize(int x, int y, int width, int height) override;
    bool SetMinSize(int width, int height) override;
    bool SetMaxSize(int width, int height) override;
    void SetTitle(const char* title) override { cXWnd::SetTitle(title); }
    cXWnd* GetNativeWindow() override { return this; }
    bool GetWindowRect(sRect& out) override;
    bool GetScreenSize(sSize& out) override;
    int GetDPI() override;
    bool CapturePointer(bool on) override;
    bool SetCursor(int kind) override;
    bool SetClipboardText(const char* text, int length) override;
    bool GetClipboardText(_typebuf<char>& out) override;
    bool HasClipboardText(bool format) override;
    cFontObject* GetFont(int charWidth, int height, const char* face, bool bold, bool underline, bool italic) override;
    bool MeasureText(const cFontObject* font, const char* text, sSize& out) override;
    const cStringTable* GetSectionStrings(const char* sectionKey) override;

private:
    enum class eAltState { Idle, Alone, Combined };
    static constexpr int kNoLimit = -1;

    cUnitConverter Units() const { return cUnitConverter(m_scaler); }
    void TakeForm(std::unique_ptr<cChildElement> form, const sRect& place);
    void PaintForm(Region region, GC gc);

    void OnCreated() override;
    bool OnClose() override;
    void OnModalChildOpening() override;
    void Paint(Region region, GC gc, const sRect&) override { PaintForm(region, gc); }
    void OnResize(int width, int height) override;
    void OnMouseMove(int x, int y) override;
    void OnLeftDown(int x, int y, bool control, bool shift) override;
    void OnLeftUp(int x, int y, bool control, bool shift) override;
    void OnRightDown(int x, int y, bool control, bool shift) override;
    void OnRightUp(int x, int y, bool control, bool shift) override;
    void OnWheel(int x, int y, bool up, bool control) override;
    void OnMouseLeave(const XEvent&) override;
    void OnFocusIn(const XEvent&) override;
    void OnFocusOut(const XEvent&) override;
    void OnKeyPress(XKeyEvent& event);
    void OnKeyRelease(XKeyEvent& event);
    void PassButton(int x, int y, int button, bool pressed, bool control, bool shift);

    int RunOnGuiThread(const std::shared_ptr<sModalRun>& run);
    int RunHere(sModalRun& run);
    sSize LimitInDevicePixels(int width, int height) const;
    bool PublishSizeLimits(sSize fixedSize);

    const cUnitScaler* const m_scaler;
    cLangStringSet* m_strings;
    std::unique_ptr<cChildElement> m_form;
    // Where the form starts, in logical units.
    sRect m_formPlace;
    std::optional<int> m_cursorKind;
    sSize m_minSize{kNoLimit, kNoLimit};
    sSize m_maxSize{kNoLimit, kNoLimit};
    eAltState m_altState = eAltState::Idle;
};

class cXWHolder final : public cWindowHolder
{
public:
    cXWHolder(cLangStringSet* strings, const cUnitScaler* scaler) : window(strings, scaler) {}

    int GetKind() const override { return kKindX11; }
    void Close() override { window.Destroy(); }
    cWindowRequestTarget* GetRequestTarget() override { return &window; }
    void Release(bool forgetForm) override;

    cXTranslator window;
};
