#pragma once
// Big buffers (a catalogue's stars, a night's minima, a long report) filled
// once. Every first touch of a memory page costs a page fault, which on
// virtual machines is dear; done one page at a time by the thread that fills
// the buffer, the faults of a few hundred megabytes take most of a second.
// Measured on the benchmark machine (bench/README.md), 1,000,000 stars: menu 2
// to a file 335 ms with this preparation, 1160 ms without; start and quit
// 220 ms, 880 ms without. It serves the catalogue's star records and text
// store, the window of the file being read, and gatherInOrder's output.
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>

namespace kelvarix {

// The size of a huge page on x86-64.
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;

// From how many bytes a buffer is big: it holds a whole huge page wherever
// it starts.
inline constexpr bool isBig(std::size_t bytes) { return bytes >= 2 * kHugePageBytes; }

// Frees what allocateBig gave.
struct BigDelete {
    bool aligned = false;
    void operator()(void* data) const noexcept {
        if (aligned) ::operator delete[](data, std::align_val_t{kHugePageBytes});
        else ::operator delete[](data);
    }
};

// Uninitialised room for `count` objects of a trivial type. From two huge
// pages on it starts at a huge page's start, so that all of it can be huge
// pages: memory from malloc starts anywhere, and the parts at its ends that
// hold no whole huge page are faulted in a small page at a time.
template <class T>
std::unique_ptr<T[], BigDelete> allocateBig(std::size_t count) {
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);
    const std::size_t bytes = count * sizeof(T);
    if (!isBig(bytes)) return {static_cast<T*>(::operator new[](bytes)), BigDelete{false}};
    return {static_cast<T*>(::operator new[](bytes, std::align_val_t{kHugePageBytes})), BigDelete{true}};
}

// The allocator of a std::vector that holds a big array of a trivial type,
// sized and then filled on all cores: its memory comes from allocateBig, and
// resize leaves the new elements unset, as writing them all on one thread
// first would take longer than filling them on all.
template <class T>
struct UnsetBigAllocator {
    using value_type = T;
    static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_destructible_v<T>);

    UnsetBigAllocator() = default;
    template <class U>
    UnsetBigAllocator(const UnsetBigAllocator<U>&) noexcept {}  // NOLINT: rebinding

    T* allocate(std::size_t count) { return allocateBig<T>(count).release(); }
    void deallocate(T* data, std::size_t count) noexcept { BigDelete{isBig(count * sizeof(T))}(data); }
    // Default construction leaves the element unset; any other is the usual.
    template <class U, class... Args>
    void construct(U* at, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) ::new (static_cast<void*>(at)) U;
        else ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
    friend bool operator==(const UnsetBigAllocator&, const UnsetBigAllocator&) { return true; }
};

// Makes the untouched memory [data, data + bytes) ready to be filled: huge
// pages where the system grants them (512 times fewer faults), and the pages
// faulted in beforehand by all cores at once. Only advice to the system:
// memory it refuses to prepare works as before. Small buffers are left alone.
void prepareBigBuffer(const void* data, std::size_t bytes);

// The two steps of prepareBigBuffer, for a big region filled a part at a
// time: huge pages asked for the whole region at once (asked for part by
// part, a huge page across two parts would get small pages), then each part
// faulted in as it is about to be filled.
void adviseHugePages(const void* data, std::size_t bytes);
void faultInParallel(const void* data, std::size_t bytes);

// Bytes appended at the end, up to a capacity fixed in advance, that never
// move: the capacity is only address space, and memory is taken as the
// bytes are appended. For a store whose size is unknown until it is filled
// but bounded, where growing by copying would need twice the memory.
class AppendOnlyBuffer {
public:
    AppendOnlyBuffer() = default;
    // Throws std::bad_alloc when the address space cannot be had.
    explicit AppendOnlyBuffer(std::size_t capacity);
    ~AppendOnlyBuffer();
    AppendOnlyBuffer(AppendOnlyBuffer&& other) noexcept;
    AppendOnlyBuffer& operator=(AppendOnlyBuffer&& other) noexcept;

    const char* data() const { return data_; }
    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    // Room for `bytes` more at the end, prepared as by prepareBigBuffer;
    // returns where they go. Throws std::length_error beyond the capacity.
    char* append(std::size_t bytes);

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace kelvarix
