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

bool CacheBudget::isPinned(const void* owner) const
{
    return pins_.count(owner) != 0;
}

bool CacheBudget::admit(const void* owner, qint64 bytes, std::function<void()> drop)
{
    release(owner);
    if (bytes < 0 || bytes > limit_ - pinnedBytes())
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

qint64 CacheBudget::pinnedBytes() const
{
    qint64 bytes = 0;
    for (const auto& [owner, count] : pins_) {
        const auto found = byOwner_.find(owner);
        if (found != byOwner_.end())
            bytes += found->second->bytes;
    }
    return bytes;
}

// The entry leaves the list before its owner hears of it, so that the owner may release or admit again.
// Pinned caches are passed over; a drop may pin or unpin others, so the walk starts again after each.
void CacheBudget::dropUntilFits(qint64 wanted)
{
    while (used_ + wanted > limit_) {
        auto entry = entries_.begin();
        while (entry != entries_.end() && isPinned(entry->owner))
            ++entry;
        if (entry == entries_.end())
            return;
        std::function<void()> drop = std::move(entry->drop);
        erase(entry);
        if (drop)
            drop();
    }
}

void CacheBudget::pin(const void* owner)
{
    ++pins_[owner];
}

// A limit lowered while caches were pinned is met once the last pin goes.
void CacheBudget::unpin(const void* owner)
{
    const auto found = pins_.find(owner);
    if (found == pins_.end())
        return;
    if (--found->second == 0)
        pins_.erase(found);
    if (pins_.empty())
        dropUntilFits(0);
}

CacheBudget::Pin::Pin(const void* owner) : owner_(owner)
{
    CacheBudget::shared().pin(owner_);
}

CacheBudget::Pin::~Pin()
{
    CacheBudget::shared().unpin(owner_);
}
