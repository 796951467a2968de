#pragma once
// Casts a scene component to a class or interface it may be, exactly as
// dynamic_cast does, remembering per sought type the classes that are not
// one. A failed dynamic_cast walks the whole ancestry of the component's
// class comparing type names as strings, and the searches of an object's
// components by type fail far more often than they succeed.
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
      const std::type_info* type = &typeid(*c);
      std::vector<const std::type_info*>& others = NotA<std::remove_cv_t<T>>();
      for (const std::type_info* other : others) {
        if (other == type) return nullptr;
      }
      T* t = dynamic_cast<T*>(c);
      if (!t) others.push_back(type);
      return t;
    }
  }

 private:
  // Per thread, as scenes may step on several; a class seen through a second
  // copy of its type information (another shared library) is merely cast again.
  template <class T>
  static std::vector<const std::type_info*>& NotA() {
    thread_local std::vector<const std::type_info*> classes;
    return classes;
  }
};

}  // namespace hg
