# Compile checks of the floor graph. For every floor, the floors its target may see (its links
# and what they link in turn), written down here a second time, apart from the links, so that a
# new link breaks a check instead of quietly widening the graph:
#   floor_reach.<floor>       the include roots of the floors it may see resolve from its target
#   floor_edge.<floor>.<other> an #include of a header of a floor it may not see fails to compile
# Each check is one compiler run on a one-line scratch file, with the include paths of the
# floor's own target.
set(FOREST_SEES_engine "")
set(FOREST_SEES_backend engine)
set(FOREST_SEES_platform engine)
set(FOREST_SEES_board engine)
set(FOREST_SEES_core engine backend platform)
set(FOREST_SEES_match core board engine backend platform)
set(FOREST_SEES_ui core engine backend platform)
set(FOREST_SEES_offline board core engine backend platform)
set(FOREST_SEES_items core match ui board engine backend platform)
set(FOREST_SEES_liveops core engine backend platform)
set(FOREST_SEES_shop core ui items match board engine backend platform)
set(FOREST_SEES_social core ui match board engine backend platform)
set(FOREST_SEES_chat core ui match board engine backend platform)

set(floors engine backend platform board core match ui offline items liveops shop social chat)
set(checks ${CMAKE_BINARY_DIR}/floor-checks)
file(MAKE_DIRECTORY ${checks})

# One header of each floor that has sources, and app's, as the target of the checks.
set(header_floors)
foreach(floor IN LISTS floors ITEMS app)
  file(GLOB_RECURSE headers RELATIVE ${CMAKE_SOURCE_DIR}/src ${CMAKE_SOURCE_DIR}/src/${floor}/*.h)
  if(headers)
    list(SORT headers)
    list(GET headers 0 header)
    set(FOREST_HEADER_${floor} ${header})
    list(APPEND header_floors ${floor})
  endif()
endforeach()

foreach(floor IN LISTS floors)
  set(flags "-I$<JOIN:$<TARGET_PROPERTY:${floor},INCLUDE_DIRECTORIES>,$<SEMICOLON>-I>")
  set(command ${CMAKE_CXX_COMPILER} -std=c++20 -fsyntax-only -x c++ ${flags})

  set(reach "")
  foreach(seen IN LISTS FOREST_SEES_${floor} ITEMS ${floor})
    if(DEFINED FOREST_HEADER_${seen})
      string(APPEND reach "#if !__has_include(\"${FOREST_HEADER_${seen}}\")\n"
        "#error \"${FOREST_HEADER_${seen}} unreachable\"\n#endif\n")
    endif()
  endforeach()
  file(CONFIGURE OUTPUT ${checks}/reach_${floor}.cpp CONTENT "${reach}")
  add_test(NAME floor_reach.${floor} COMMAND ${command} ${checks}/reach_${floor}.cpp
    COMMAND_EXPAND_LISTS)

  foreach(other IN LISTS header_floors)
    if(NOT other STREQUAL floor AND NOT other IN_LIST FOREST_SEES_${floor})
      set(header ${FOREST_HEADER_${other}})
      file(CONFIGURE OUTPUT ${checks}/edge_${floor}_${other}.cpp
        CONTENT "#include \"${header}\"\n")
      add_test(NAME floor_edge.${floor}.${other}
        COMMAND ${command} ${checks}/edge_${floor}_${other}.cpp COMMAND_EXPAND_LISTS)
      # Passes only on the missing include, not on any other compile error.
      string(REPLACE "." "\\." pattern "${header}")
      set_tests_properties(floor_edge.${floor}.${other} PROPERTIES
        PASS_REGULAR_EXPRESSION "${pattern}: No such file|'${pattern}' file not found")
    endif()
  endforeach()
endforeach()
