# Who may include whom, read from the #include lines of the tree at ROOT:
#   platform/       nothing of driver/, setup/ or host/;
#   platform/guest/ of the platform only guest/, machine.h and regs.h;
#   driver/, setup/ of the platform only guest/, machine.h and regs.h;
#   setup/          nothing of driver/ or host/, driver/ nothing of setup/ or host/;
#   driver/         a folder only itself and the folders below it:
#                   core < printer, screen < render, menu < job < install < builds
#                   (so driver/core includes no other driver folder).
# Every broken rule is reported as "FILE includes HEADER".
if(NOT DEFINED ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=<source tree> -P check_includes.cmake")
endif()

set(driver_levels core 0 printer 1 screen 1 render 2 menu 2 job 3 install 4 builds 5)

function(driver_level folder out)
  list(FIND driver_levels ${folder} at)
  if(at EQUAL -1)
    set(${out} -1 PARENT_SCOPE)
  else()
    math(EXPR next "${at} + 1")
    list(GET driver_levels ${next} level)
    set(${out} ${level} PARENT_SCOPE)
  endif()
endfunction()

function(program_side_platform header out)
  if(header MATCHES "^platform/guest/" OR header STREQUAL "platform/machine.h" OR header STREQUAL "platform/regs.h")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Sets `out` when `file` (relative to ROOT) may not include `header`.
function(forbidden file header out)
  set(${out} FALSE PARENT_SCOPE)
  program_side_platform(${header} program_side)
  if(file MATCHES "^platform/")
    if(header MATCHES "^(driver|setup|host)/")
      set(${out} TRUE PARENT_SCOPE)
    elseif(file MATCHES "^platform/guest/" AND header MATCHES "^platform/" AND NOT program_side)
      set(${out} TRUE PARENT_SCOPE)
    endif()
  elseif(file MATCHES "^(driver|setup)/")
    if(header MATCHES "^platform/" AND NOT program_side)
      set(${out} TRUE PARENT_SCOPE)
    elseif(file MATCHES "^setup/" AND header MATCHES "^(driver|host)/")
      set(${out} TRUE PARENT_SCOPE)
    elseif(file MATCHES "^driver/" AND header MATCHES "^(setup|host)/")
      set(${out} TRUE PARENT_SCOPE)
    elseif(file MATCHES "^driver/([a-z0-9_]+)/" AND header MATCHES "^driver/([a-z0-9_]+)/")
      string(REGEX REPLACE "^driver/([a-z0-9_]+)/.*" "\\1" from "${file}")
      string(REGEX REPLACE "^driver/([a-z0-9_]+)/.*" "\\1" to "${header}")
      driver_level(${from} from_level)
      driver_level(${to} to_level)
      if(NOT from STREQUAL to AND (from_level EQUAL -1 OR to_level EQUAL -1 OR NOT to_level LESS from_level))
        set(${out} TRUE PARENT_SCOPE)
      endif()
    endif()
  endif()
endfunction()

file(GLOB_RECURSE files RELATIVE ${ROOT}
  ${ROOT}/platform/*.h ${ROOT}/platform/*.cpp
  ${ROOT}/driver/*.h ${ROOT}/driver/*.cpp
  ${ROOT}/setup/*.h ${ROOT}/setup/*.cpp)
set(broken "")
foreach(file ${files})
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]*)\".*" "\\1" header "${line}")
    forbidden(${file} ${header} is_forbidden)
    if(is_forbidden)
      string(APPEND broken "\n  ${file} includes ${header}")
    endif()
  endforeach()
endforeach()
if(broken)
  message(FATAL_ERROR "includes that break the rules:${broken}")
endif()
list(LENGTH files count)
message(STATUS "${count} files, every include allowed")
