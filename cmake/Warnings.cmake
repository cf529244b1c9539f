# One warning set for every target of ours; third-party headers come in as SYSTEM.
add_library(quorrel_warnings INTERFACE)
target_compile_options(quorrel_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow=local -Wnon-virtual-dtor -Wno-missing-field-initializers
  $<$<BOOL:${QUORREL_WERROR}>:-Werror>)

add_library(quorrel_sanitize INTERFACE)
if(QUORREL_SANITIZE)
  target_compile_options(quorrel_sanitize INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quorrel_sanitize INTERFACE -fsanitize=address,undefined)
endif()
