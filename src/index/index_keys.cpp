// Key order and the entry primitives that move entries within a block.
#include <cstring>

#include "index/index_internal.h"

int key_compare(const char* a, const char* b) {
    const int na = key_number(a);
    const int nb = key_number(b);
    // The difference is taken in full width: for keys from 1 to 32767 it is the
    // 16-bit difference, and beyond that range the order stays consistent.
    if (na != 0 && nb != 0) return na - nb;
    return std::strcmp(a, b);
}

int entry_size(const index_entry* e) {
    return static_cast<int>(strnlen(e->key, INDEX_KEY_MAX)) + INDEX_ENTRY_FIXED + 1;
}

void entry_copy(index_entry* dst, const index_entry* src) {
    if (dst == src) return;
    std::memmove(dst, src, entry_size(src));
    dst->key[entry_size(src) - INDEX_ENTRY_FIXED - 1] = '\0';
}

int entry_take(index_entry* dst, const index_entry* src) {
    dst->link = src->link;
    dst->data = src->data;
    // Keys are short (an id, a last name): copied as they are measured.
    int n = 0;
    while (n < INDEX_KEY_MAX && src->key[n] != 0) {
        dst->key[n] = src->key[n];
        n++;
    }
    dst->key[n] = '\0';
    return n + INDEX_ENTRY_FIXED + 1;
}

void entry_from_block(index_entry* dst, const index_block* b, int pos) {
    const int size = block_entry_size(b, pos);
    dst->link = entry_link_at(b, pos);
    dst->data = entry_data_at(b, pos);
    std::memcpy(dst->key, entry_key_at(b, pos), size - INDEX_ENTRY_FIXED - 1);
    dst->key[size - INDEX_ENTRY_FIXED - 1] = '\0';
}

// The caller has checked that the entry fits: used + size stays within
// block_capacity. A call that would not fit is ignored rather than overrun
// the block.
void block_insert_entry(index_block* b, const index_entry* e, int size, int pos) {
    const int used = block_used(b);
    if (pos < 0 || pos > used || used + size > block_capacity) return;
    // Ids added in rising order go after the last entry: nothing to move.
    if (pos < used) std::memmove(b->entries + pos + size, b->entries + pos, used - pos);
    uint8_t* p = b->entries + pos;
    ix_put32(p, e->link);
    ix_put32(p + 4, e->data);
    const int length = size - INDEX_ENTRY_FIXED - 1;
    // A key short enough to be a plain id is copied by hand, and read as
    // one on the way; any other is no plain id.
    int plain = 0;
    if (length <= 5) {
        for (int i = 0; i < length; i++) p[INDEX_ENTRY_FIXED + i] = static_cast<uint8_t>(e->key[i]);
        plain = plain_id_of(e->key, length);
    } else {
        std::memcpy(p + INDEX_ENTRY_FIXED, e->key, length);
    }
    p[size - 1] = 0;
    set_block_used(b, used + size);
    facts_after_insert(b, pos, size, plain);
}

int block_cut_entry(index_block* b, int pos) {
    const int used = block_used(b);
    if (pos < 0 || pos >= used) return 0;
    int size = block_entry_size(b, pos);
    if (pos + size > used) size = used - pos;
    std::memmove(b->entries + pos, b->entries + pos + size, used - pos - size);
    set_block_used(b, used - size);
    return size;
}

void block_remove_entry(index_block* b, int pos) {
    const int size = block_cut_entry(b, pos);
    if (size > 0) facts_after_remove(b, pos, size);
}

int entry_before_in(const index_block* b, int p) {
    const int used = block_used(b);
    if (index_fast_search) {
        // The facts of a block of plain ids know where each entry starts.
        const index_block_facts* f = facts_of(b);
        if (f && f->plain) {
            const int i = facts_first_at(f, p);
            return i > 0 ? f->start[i - 1] : -1;
        }
    }
    int pos = 0;
    int last = -1;
    while (pos < p && pos < used) {
        last = pos;
        pos += block_entry_size(b, pos);
    }
    return last;
}
