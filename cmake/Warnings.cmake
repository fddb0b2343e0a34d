# Warning and sanitizer flags shared by every target of the project.
function(kw_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wnon-virtual-dtor)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -Wshadow=local)
  else()
    # clang (the fuzz preset): the same checks as GCC's set; its -Wall also has -Woverloaded-virtual, which
    # GCC's has not, and our two-phase init(...) overloads beside init() are meant.
    target_compile_options(${target} PRIVATE -Wshadow-uncaptured-local -Wno-overloaded-virtual)
  endif()
  if(KW_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# float-cast-overflow is not part of "undefined": it is asked for by name, so that a double too large for
# the integer it is converted to stops the program as every other finding does.
if(KW_SANITIZE)
  set(KW_SANITIZERS address,undefined,float-cast-overflow)
  add_compile_options(-fsanitize=${KW_SANITIZERS} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${KW_SANITIZERS} -fno-sanitize-recover=all)
endif()

# Coverage feedback for libFuzzer in every object; the fuzz programs link the fuzzer's own main.
if(KW_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "KW_FUZZ needs clang (libFuzzer): use the fuzz preset")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
