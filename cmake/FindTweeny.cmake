# FindTweeny: the header-only tweening library (Debian's libtweeny-dev ships no CMake or
# pkg-config file of its own). Defines Tweeny::Tweeny and Tweeny_FOUND.
find_path(TWEENY_INCLUDE_DIR NAMES tweeny/tweeny.h)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Tweeny REQUIRED_VARS TWEENY_INCLUDE_DIR)
if(Tweeny_FOUND AND NOT TARGET Tweeny::Tweeny)
  add_library(Tweeny::Tweeny INTERFACE IMPORTED)
  set_target_properties(Tweeny::Tweeny PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${TWEENY_INCLUDE_DIR}")
endif()
mark_as_advanced(TWEENY_INCLUDE_DIR)
