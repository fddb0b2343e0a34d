# Warning and sanitizer flags shared by every target of the project.
function(kw_apply_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor)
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
