#pragma once
#include <QtGlobal>
#include <functional>
#include <list>
#include <unordered_map>

// One memory budget for the images the whole program keeps in memory: the cache of every page, the
// selection cache, decoded pictures and their rendered caches. An image enters with its size and the
// way to drop it; making room for a new one drops those shown least recently, so that many pages and
// pictures, or a few huge ones, never take more than the budget together. A cache being drawn into is
// pinned: drawing a page draws its pictures, which make room for their own caches, and the page's cache
// must not be dropped under the context painting on it.
class CacheBudget {
public:
    // Keeps the owner's cache from being dropped while it lives (pins nest).
    class Pin {
    public:
        explicit Pin(const void* owner);
        ~Pin();
        Pin(const Pin&) = delete;
        Pin& operator=(const Pin&) = delete;

    private:
        const void* owner_;
    };

    static CacheBudget& shared();
    static constexpr qint64 DefaultLimit = 768LL * 1024 * 1024;
    // The largest offscreen cache a page or a graphic makes (in pixels); a larger one draws directly.
    static constexpr double MaxCachePixels = 64.0 * 1024 * 1024;

    qint64 limit() const { return limit_; }
    // A smaller limit drops caches until the ones left fit.
    void setLimit(qint64 bytes);
    qint64 used() const { return used_; }
    bool holds(const void* owner) const;
    bool isPinned(const void* owner) const;

    // Makes room for the owner's new cache of the given size (its earlier one is let go first) by
    // dropping other caches, least recently shown first; NO, dropping nothing, when the size exceeds
    // what the budget could hold with the pinned caches kept.
    bool admit(const void* owner, qint64 bytes, std::function<void()> drop);
    // The owner's cache was shown: it is the last to be dropped.
    void touch(const void* owner);
    // The owner let its cache go.
    void release(const void* owner);

private:
    struct Entry {
        const void* owner;
        qint64 bytes;
        std::function<void()> drop;
    };
    void dropUntilFits(qint64 wanted);
    void erase(std::list<Entry>::iterator entry);
    qint64 pinnedBytes() const;
    void pin(const void* owner);
    void unpin(const void* owner);

    std::list<Entry> entries_;  // least recently shown first
    // Each owner's entry, so that a budget of many small caches answers in constant time.
    std::unordered_map<const void*, std::list<Entry>::iterator> byOwner_;
    // How many pins each pinned owner has.
    std::unordered_map<const void*, int> pins_;
    qint64 limit_ = DefaultLimit;
    qint64 used_ = 0;
};
