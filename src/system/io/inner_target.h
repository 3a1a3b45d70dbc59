#pragma once

#include "system/io/file_io_target.h"

// The target that another one stands on, which is either shared or owned.
class cInnerTarget
{
public:
    // Sharing the target that is owned already leaves it owned, so that it is still freed in the end.
    void Share(cFileIOTarget* target)
    {
        if (target != m_owned.get())
            m_owned.reset();
        m_target = target;
    }

    void Own(std::unique_ptr<cFileIOTarget> target)
    {
        m_owned = std::move(target);
        m_target = m_owned.get();
    }

    // What a clone of the outer target stands on: the same target only when it is shared and the clone is shallow.
    cInnerTarget Clone(bool deep) const
    {
        cInnerTarget clone;
        if (m_target && (deep || m_owned))
            clone.Own(m_target->Clone(deep));
        else
            clone.Share(m_target);
        return clone;
    }

    explicit operator bool() const { return m_target != nullptr; }
    cFileIOTarget* operator->() const { return m_target; }

private:
    cFileIOTarget* m_target = nullptr;
    std::unique_ptr<cFileIOTarget> m_owned;
};
