#include "platform/appkit/images/CacheBudget.h"
#include <algorithm>

CacheBudget& CacheBudget::shared()
{
    static CacheBudget budget;
    return budget;
}

void CacheBudget::setLimit(qint64 bytes)
{
    limit_ = std::max<qint64>(bytes, 0);
    dropUntilFits(0);
}

bool CacheBudget::holds(const void* owner) const
{
    return std::any_of(entries_.begin(), entries_.end(), [owner](const Entry& e) { return e.owner == owner; });
}

bool CacheBudget::admit(const void* owner, qint64 bytes, std::function<void()> drop)
{
    release(owner);
    if (bytes < 0 || bytes > limit_)
        return false;
    dropUntilFits(bytes);
    entries_.push_back({owner, bytes, std::move(drop)});
    used_ += bytes;
    return true;
}

void CacheBudget::touch(const void* owner)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [owner](const Entry& e) { return e.owner == owner; });
    if (it != entries_.end())
        entries_.splice(entries_.end(), entries_, it);
}

void CacheBudget::release(const void* owner)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [owner](const Entry& e) { return e.owner == owner; });
    if (it == entries_.end())
        return;
    used_ -= it->bytes;
    entries_.erase(it);
}

// The entry leaves the list before its owner hears of it, so that the owner may release or admit again.
void CacheBudget::dropUntilFits(qint64 wanted)
{
    while (!entries_.empty() && used_ + wanted > limit_) {
        Entry oldest = std::move(entries_.front());
        entries_.pop_front();
        used_ -= oldest.bytes;
        if (oldest.drop)
            oldest.drop();
    }
}
