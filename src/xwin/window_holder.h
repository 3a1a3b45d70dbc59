#pragma once

class cWindowRequestTarget;

// Owns one window that runs no loop of its own, and the element shown in it. For the GUI thread.
class cWindowHolder
{
public:
    static constexpr int kKindUnknown = 0;
    static constexpr int kKindX11 = 2;

    virtual ~cWindowHolder() = default;

    virtual int GetKind() const { return kKindUnknown; }
    // Destroys the window, but keeps the holder and the element.
    virtual void Close() {}
    virtual cWindowRequestTarget* GetRequestTarget() = 0;
    // Deletes the holder. With `forgetForm` the element survives, bound to no window.
    virtual void Release(bool forgetForm) = 0;
};
