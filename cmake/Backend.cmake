# The backend's messages (corvel_proto) and the server. Only messages are generated: both sides call through gRPC's
# generic API, by the paths in wire/Rpc.h, which keeps gRPC's headers to one file on each side.

find_program(PROTOC protoc REQUIRED)
pkg_check_modules(protobuf REQUIRED IMPORTED_TARGET protobuf)
pkg_check_modules(grpc REQUIRED IMPORTED_TARGET grpc++)
pkg_check_modules(server REQUIRED IMPORTED_TARGET sqlite3 libpq libsodium libargon2 libcurl libnghttp2 icu-uc)

set(proto_dir ${PROJECT_SOURCE_DIR}/proto)
set(wire_dir ${PROJECT_BINARY_DIR}/generated)

# Writes wire/Rpc.h, with one typed constant for each method of services.proto.
function(corvel_write_rpc_header)
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${proto_dir}/wire/services.proto)
    file(READ ${proto_dir}/wire/services.proto text)
    string(REGEX MATCH "\npackage ([a-z.]+)" _ "${text}")
    set(wire_package ${CMAKE_MATCH_1})
    string(REPLACE "." "::" package ${wire_package})
    string(REPLACE "(.${wire_package}." "(" text "${text}")

    set(name "[A-Za-z0-9.]+")
    set(rpc "rpc (${name})\\((${name})\\)[ \n]+returns \\((${name})\\)")
    string(REGEX MATCHALL "service ${name} {|${rpc}" entries "${text}")
    foreach(entry IN LISTS entries)
        if(entry MATCHES "^service (${name})")
            set(service ${CMAKE_MATCH_1})
        elseif(entry MATCHES "${rpc}")
            set(method ${CMAKE_MATCH_1})
            set(types ${CMAKE_MATCH_2} ${CMAKE_MATCH_3})
            list(APPEND messages ${types})
            list(TRANSFORM types PREPEND "Wire::" REGEX "^[^.]+$")
            list(TRANSFORM types REPLACE "\\." "::")
            list(JOIN types ", " types)
            string(APPEND methods
                "inline constexpr RpcMethod<${types}> ${method}{\"/${wire_package}.${service}/${method}\"};\n")
        endif()
    endforeach()

    list(REMOVE_DUPLICATES messages)
    list(FILTER messages EXCLUDE REGEX "\\.")
    foreach(message IN LISTS messages)
        string(APPEND declarations "class ${message};\n")
    endforeach()
    configure_file(${proto_dir}/Rpc.h.in ${wire_dir}/wire/Rpc.h @ONLY)
endfunction()
corvel_write_rpc_header()

# services.proto and the messages in wire/unserved/ are checked, but no code is made from them.
file(GLOB_RECURSE all_protos CONFIGURE_DEPENDS ${proto_dir}/*.proto)
file(GLOB protos RELATIVE ${proto_dir} ${proto_dir}/wire/*.proto)
list(REMOVE_ITEM protos wire/services.proto)
list(TRANSFORM protos REPLACE "(.+)\\.proto" "${wire_dir}/\\1.pb.cc" OUTPUT_VARIABLE wire_sources)
list(TRANSFORM protos REPLACE "(.+)\\.proto" "${wire_dir}/\\1.pb.h" OUTPUT_VARIABLE wire_headers)
add_custom_command(
    OUTPUT ${wire_sources} ${wire_headers}
    COMMAND ${PROTOC} -o/dev/null wire/services.proto
    COMMAND ${PROTOC} --cpp_out=${wire_dir} ${protos}
    WORKING_DIRECTORY ${proto_dir}
    DEPENDS ${all_protos}
    COMMENT "Generating the backend's messages")

# A precompiled header of protobuf, cached by its source's checksum as the common one is.
add_library(corvel_wire_pch OBJECT ${PROJECT_BINARY_DIR}/Empty.cpp)
target_compile_options(corvel_wire_pch PRIVATE -O${CORVEL_FEATURE_LEVEL})
target_include_directories(corvel_wire_pch PRIVATE ${PROJECT_SOURCE_DIR})
target_precompile_headers(corvel_wire_pch PRIVATE <proto/Precompiled.h>)
set_target_properties(corvel_wire_pch PROPERTIES CXX_COMPILER_LAUNCHER "")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${proto_dir}/Precompiled.h)
file(SHA256 ${proto_dir}/Precompiled.h wire_checksum)
file(CONFIGURE OUTPUT CMakeFiles/corvel_wire_pch.dir/cmake_pch.hxx.pch.sum CONTENT ${wire_checksum})

function(corvel_wire_library target)
    add_library(${target} STATIC ${ARGN})
    target_compile_options(${target} PRIVATE -O${CORVEL_FEATURE_LEVEL})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_precompile_headers(${target} REUSE_FROM corvel_wire_pch)
endfunction()

# The libraries are linked by name: pkg-config's compile flags would not match those of the precompiled headers.
corvel_wire_library(corvel_proto ${wire_sources} ${wire_headers})
target_compile_options(corvel_proto PRIVATE -w)
target_include_directories(corvel_proto SYSTEM PUBLIC ${wire_dir})
target_link_libraries(corvel_proto PUBLIC ${protobuf_LINK_LIBRARIES} ${grpc_LINK_LIBRARIES})

# Of the game, only the backend's own files see the messages.
corvel_sources(client_sources src/backend)
set_source_files_properties(${client_sources} PROPERTIES COMPILE_OPTIONS "-isystem;${wire_dir}")
target_link_libraries(corvel_game INTERFACE $<LINK_ONLY:corvel_proto>)
add_dependencies(corvel_game corvel_proto)

corvel_sources(server_sources server)
list(REMOVE_ITEM server_sources ${PROJECT_SOURCE_DIR}/server/main.cpp)
corvel_wire_library(corvel_server ${server_sources})
target_link_libraries(corvel_server PUBLIC corvel_proto PRIVATE ${server_LINK_LIBRARIES} PkgConfig::httplib)
# The party rooms run the lockstep kit's input relay beside a match.
target_include_directories(corvel_server PRIVATE ${PROJECT_SOURCE_DIR}/src)
target_include_directories(corvel_server SYSTEM PRIVATE ${server_INCLUDE_DIRS})
target_link_libraries(corvel_server PRIVATE corvel_online)

corvel_executable(corvel-server ${CORVEL_FEATURE_LEVEL} server/main.cpp)
target_link_libraries(corvel-server PRIVATE corvel_server)
