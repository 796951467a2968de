#pragma once
// Casts a scene component to a class or interface it may be, exactly as
// dynamic_cast does, remembering per sought type the answer for each class
// of component. A dynamic_cast walks the ancestry of the component's class
// comparing type names as strings (all of it when the cast fails, as most
// do when an object's components are searched by type), and a cast sideways
// to an interface walks every branch.
#include <cstddef>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace hg {

class ComponentCast {
 public:
  /// `c` as a T, or nullptr when it is not one (or is nullptr); the same answer as dynamic_cast<T*>(c).
  template <class T, class C>
  static T* To(C* c) {
    if constexpr (std::is_base_of_v<T, C>) {
      return c;
    } else {
      if (!c) return nullptr;
      using Byte = std::conditional_t<std::is_const_v<C>, const char, char>;
      const std::type_info* type = &typeid(*c);
      std::vector<Known>& known = KnownFor<std::remove_cv_t<T>>();
      for (const Known& k : known) {
        if (k.type == type) return k.isOne ? reinterpret_cast<T*>(reinterpret_cast<Byte*>(c) + k.offset) : nullptr;
      }
      T* t = dynamic_cast<T*>(c);
      // Within one class the T part of an object lies at the same distance
      // from its component part in every object of that class.
      known.push_back({type, t != nullptr, t ? reinterpret_cast<Byte*>(t) - reinterpret_cast<Byte*>(c) : 0});
      return t;
    }
  }

 private:
  struct Known {
    const std::type_info* type;
    bool isOne;
    std::ptrdiff_t offset;  // of the T part from the component part, when isOne
  };
  // Per thread, as scenes may step on several; a class seen through a second
  // copy of its type information (another shared library) is merely cast again.
  template <class T>
  static std::vector<Known>& KnownFor() {
    thread_local std::vector<Known> classes;
    return classes;
  }
};

}  // namespace hg
