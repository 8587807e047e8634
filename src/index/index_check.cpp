// The whole-file checker. It reads the file into memory by itself and shares
// nothing with the engine but the key order.
#include "index/index_check.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "index/index.h"

namespace {

// Proves an index file sound from its bytes alone. The tree is walked from the root at offset 0,
// carrying down the key bounds each subtree must respect, and then the free list is followed. Both
// passes record the blocks they reach in one shared set of marks, so a block reached twice,
// claimed by both or left over shows up. The tree walk has to come first, because the height test
// and the free list pass rely on what it recorded. The first fault found ends the check and its
// text becomes the result.
struct check_state {
    std::vector<uint8_t> bytes;
    std::vector<int> mark;  // per block: 0 unseen, 1 in the tree, 2 on the free list
    int dups;
    int leaf_depth;
    std::string fault;
};

// The bytes are joined as unsigned values, since shifting a high byte into the sign of an int is
// unsafe; the final cast gives -1 for four bytes of 0xFF.
int32_t le32(const uint8_t* p) {
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}
int le16(const uint8_t* p) { return static_cast<int16_t>(p[0] | (p[1] << 8)); }

std::string at(const char* what, long offset) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "block %ld: %s", offset, what);
    return buf;
}

// Block number of an offset, -1 when it is not a whole block of the file.
long block_number(const check_state& st, int64_t offset) {
    // With blocks of 1024 bytes after the 1030 of the header, 1030 is block 0 and 2054 is block 1,
    // while 1500 and the root's own offset 0 give -1.
    if (offset < INDEX_HEADER_SIZE || (offset - INDEX_HEADER_SIZE) % INDEX_BLOCK_SIZE != 0) return -1;
    const int64_t n = (offset - INDEX_HEADER_SIZE) / INDEX_BLOCK_SIZE;
    return n < static_cast<int64_t>(st.mark.size()) ? static_cast<long>(n) : -1;
}

// In order: a key may equal its neighbour only in an index with duplicates.
bool ordered(const check_state& st, const char* a, const char* b) {
    const int c = key_compare(a, b);
    return st.dups ? c <= 0 : c < 0;
}

// Checks one block and, by recursion, everything below it. lo and hi are the entries of the blocks
// above that enclose this subtree, null where that side is open. On false, st.fault holds the
// reason.
bool check_block(check_state& st, int64_t offset, int depth, const char* lo, const char* hi) {
    if (depth > INDEX_PATH_STEPS) {
        st.fault = at("more than 8 levels", static_cast<long>(offset));
        return false;
    }
    const uint8_t* b = st.bytes.data() + offset;
    if (offset != 0) {
        const long n = block_number(st, offset);
        if (n < 0) {
            st.fault = at("child offset is not a block of the file", static_cast<long>(offset));
            return false;
        }
        if (st.mark[n]) {
            st.fault = at("reached twice", static_cast<long>(offset));
            return false;
        }
        // Marked before its children are visited, so a link leading back to this block is caught
        // as reached twice instead of being followed again.
        st.mark[n] = 1;
        if (le32(b) != offset) {
            st.fault = at("self is not the block's offset", static_cast<long>(offset));
            return false;
        }
    }
    const int used = le16(b + 4);
    const int32_t left = le32(b + 6);
    // Only the root may be empty, which is how an index without entries looks.
    if (used < 0 || used > block_capacity || (offset != 0 && used == 0)) {
        st.fault = at("used out of range", static_cast<long>(offset));
        return false;
    }
    const bool leaf = left == -1;
    if (!leaf && used == 0) {
        st.fault = at("inner block without entries", static_cast<long>(offset));
        return false;
    }
    const uint8_t* area = b + 10;
    // Collect the entries first, then check order and children.
    std::vector<int> starts;
    int pos = 0;
    while (pos < used) {
        // Link and data take 8 bytes and the terminator one, so even an entry with an empty key
        // needs 9.
        if (used - pos < 9) {
            st.fault = at("entry runs past used", static_cast<long>(offset));
            return false;
        }
        // The search stops at used, so a key that passes ends inside the entry area and can be
        // compared as a C string later.
        const void* nul = std::memchr(area + pos + 8, 0, used - pos - 8);
        if (!nul) {
            st.fault = at("key without terminator", static_cast<long>(offset));
            return false;
        }
        const int len = static_cast<int>(static_cast<const uint8_t*>(nul) - (area + pos + 8));
        if (len > INDEX_KEY_MAX) {
            st.fault = at("key longer than 99 characters", static_cast<long>(offset));
            return false;
        }
        starts.push_back(pos);
        // A key of 3 characters moves pos by 12: 8 for link and data, 3 for the text, 1 for the
        // NUL.
        pos += len + 9;
    }
    auto key = [&](size_t i) { return reinterpret_cast<const char*>(area + starts[i] + 8); };
    for (size_t i = 0; i < starts.size(); i++) {
        if (i > 0 && !ordered(st, key(i - 1), key(i))) {
            st.fault = at("keys out of order within the block", static_cast<long>(offset));
            return false;
        }
        if ((lo && !ordered(st, lo, key(i))) || (hi && !ordered(st, key(i), hi))) {
            st.fault = at("key outside the bounds of its subtree", static_cast<long>(offset));
            return false;
        }
        const int32_t link = le32(area + starts[i]);
        if (leaf != (link == -1)) {
            st.fault = at("leaf and inner links mixed", static_cast<long>(offset));
            return false;
        }
    }
    if (leaf) {
        // The root is depth 1, so 0 can mean that no leaf has been seen; the first leaf sets the
        // depth for the others.
        if (st.leaf_depth == 0) st.leaf_depth = depth;
        if (st.leaf_depth != depth) {
            st.fault = at("leaves at different depths", static_cast<long>(offset));
            return false;
        }
        return true;
    }
    if (!check_block(st, left, depth + 1, lo, starts.empty() ? hi : key(0))) return false;
    for (size_t i = 0; i < starts.size(); i++) {
        // Keys 10 and 20 in a block bounded by 5 and 30 give its three children the bounds 5 to
        // 10, 10 to 20 and 20 to 30.
        const char* next = i + 1 < starts.size() ? key(i + 1) : hi;
        if (!check_block(st, le32(area + starts[i]), depth + 1, key(i), next)) return false;
    }
    return true;
}

}  // namespace

// Returns an empty string for a sound file. Changed blocks still in the engine's cache are not
// seen, so an open index has to be written back first.
std::string index_check_file(const char* path, int dups) {
    check_state st;
    st.dups = dups;
    st.leaf_depth = 0;
    FILE* f = std::fopen(path, "rb");
    if (!f) return std::string("cannot open ") + path;
    uint8_t buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) st.bytes.insert(st.bytes.end(), buf, buf + n);
    std::fclose(f);
    // These two length tests let the header fields and every numbered block be read below without
    // further bounds checks.
    if (st.bytes.size() < static_cast<size_t>(INDEX_HEADER_SIZE)) return "file shorter than its header";
    if ((st.bytes.size() - INDEX_HEADER_SIZE) % INDEX_BLOCK_SIZE != 0) return "file length is not on a block boundary";
    st.mark.assign((st.bytes.size() - INDEX_HEADER_SIZE) / INDEX_BLOCK_SIZE, 0);

    if (!check_block(st, 0, 1, nullptr, nullptr)) return st.fault;
    const int height = le16(st.bytes.data() + 1028);
    if (height != st.leaf_depth) {
        char msg[80];
        std::snprintf(msg, sizeof msg, "height %d but the leaves lie at depth %d", height, st.leaf_depth);
        return msg;
    }
    int64_t off = le32(st.bytes.data() + 1024);
    while (off != -1) {
        const long b = block_number(st, off);
        if (b < 0) return at("free list link is not a block of the file", static_cast<long>(off));
        if (st.mark[b] == 1) return at("on the free list and in the tree", static_cast<long>(off));
        // This also ends the loop on a list that runs in a circle.
        if (st.mark[b] == 2) return at("on the free list twice", static_cast<long>(off));
        st.mark[b] = 2;
        const uint8_t* p = st.bytes.data() + off;
        if (le32(p + 6) != -2) return at("on the free list without the freed mark", static_cast<long>(off));
        off = le32(p);
    }
    for (size_t i = 0; i < st.mark.size(); i++) {
        if (!st.mark[i])
            return at("neither in the tree nor on the free list",
                      static_cast<long>(INDEX_HEADER_SIZE + i * INDEX_BLOCK_SIZE));
    }
    return "";
}
