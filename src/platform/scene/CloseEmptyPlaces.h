#pragma once
// The scene's lists of a crowd (its objects, the index's buckets) free their
// dead by leaving empty places (null items) and close them all at once when
// enough have gathered; each list keeps its items' orders alongside.
#include <cstddef>
#include <utility>
#include <vector>

namespace hg {

/// Moves the non-null items of `items` down over the empty places, in order,
/// taking `orders` (one per item) along, and shortens both.
template <class Item, class Order>
void CloseEmptyPlaces(std::vector<Item>& items, std::vector<Order>& orders) {
  size_t kept = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (!items[i]) continue;
    items[kept] = std::move(items[i]);
    orders[kept] = orders[i];
    ++kept;
  }
  items.resize(kept);
  orders.resize(kept);
}

}  // namespace hg
