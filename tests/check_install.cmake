# `cmake --install` puts dumpo-pc, its man page and the documentation
# under the prefix.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed")
endif()
foreach(file bin/dumpo-pc share/man/man1/dumpo-pc.1 share/doc/dumpo/user-guide.md share/doc/dumpo/session-scripts.md
             share/doc/dumpo/README.md share/doc/dumpo/LICENSE share/doc/dumpo/images/menu-text.png)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "cmake --install left out ${file}")
  endif()
endforeach()
file(REMOVE_RECURSE ${PREFIX})
