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
    return byOwner_.count(owner) != 0;
}

bool CacheBudget::admit(const void* owner, qint64 bytes, std::function<void()> drop)
{
    release(owner);
    if (bytes < 0 || bytes > limit_)
        return false;
    dropUntilFits(bytes);
    entries_.push_back({owner, bytes, std::move(drop)});
    byOwner_[owner] = std::prev(entries_.end());
    used_ += bytes;
    return true;
}

void CacheBudget::touch(const void* owner)
{
    const auto found = byOwner_.find(owner);
    if (found != byOwner_.end())
        entries_.splice(entries_.end(), entries_, found->second);
}

void CacheBudget::release(const void* owner)
{
    const auto found = byOwner_.find(owner);
    if (found != byOwner_.end())
        erase(found->second);
}

void CacheBudget::erase(std::list<Entry>::iterator entry)
{
    used_ -= entry->bytes;
    byOwner_.erase(entry->owner);
    entries_.erase(entry);
}

// The entry leaves the list before its owner hears of it, so that the owner may release or admit again.
void CacheBudget::dropUntilFits(qint64 wanted)
{
    while (!entries_.empty() && used_ + wanted > limit_) {
        std::function<void()> drop = std::move(entries_.front().drop);
        erase(entries_.begin());
        if (drop)
            drop();
    }
}
