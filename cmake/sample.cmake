# The sample game, packed into build/sample. A checked build packs its own copy, so that the packer runs checked too.
set(NOXA_SAMPLE ${PROJECT_SOURCE_DIR}/build/sample)
if(NOXA_SANITIZE)
    set(NOXA_SAMPLE ${PROJECT_BINARY_DIR}/sample)
endif()

set(source ${PROJECT_SOURCE_DIR}/sample)
# The sample's own key pair, which is a test key: whoever has the source can sign an update that the sample takes.
set(key ${source}/keys/test_signing_key.pem)
file(GLOB_RECURSE content CONFIGURE_DEPENDS ${source}/*)
# Each pack goes to a new folder that takes the old one's place only once it is whole, so that a fault in the content
# leaves the last good package to run.
add_custom_command(
    OUTPUT ${NOXA_SAMPLE}/package/version.json
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${NOXA_SAMPLE}/package.new
    COMMAND $<TARGET_FILE:noxa-pack> ${source} --package ${NOXA_SAMPLE}/package.new --key ${key}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${NOXA_SAMPLE}/package
    COMMAND ${CMAKE_COMMAND} -E rename ${NOXA_SAMPLE}/package.new ${NOXA_SAMPLE}/package
    DEPENDS noxa-pack ${content}
    COMMENT "Packing the sample")

# One server serves both builds, so its lists say what the partial one needs first. It offers the second version.
add_custom_command(
    OUTPUT ${NOXA_SAMPLE}/server/version.json
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${NOXA_SAMPLE}/partial.new ${NOXA_SAMPLE}/server.new
    COMMAND $<TARGET_FILE:noxa-pack> ${source} ${source}/partial --package ${NOXA_SAMPLE}/partial.new --server ${NOXA_SAMPLE}/server.new --key ${key}
    COMMAND $<TARGET_FILE:noxa-pack> ${source} ${source}/partial ${source}/update --server ${NOXA_SAMPLE}/server.new --key ${key}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${NOXA_SAMPLE}/partial ${NOXA_SAMPLE}/server
    COMMAND ${CMAKE_COMMAND} -E rename ${NOXA_SAMPLE}/partial.new ${NOXA_SAMPLE}/partial
    COMMAND ${CMAKE_COMMAND} -E rename ${NOXA_SAMPLE}/server.new ${NOXA_SAMPLE}/server
    DEPENDS noxa-pack ${content}
    COMMENT "Packing the sample's partial build and its update")

add_custom_target(sample ALL DEPENDS ${NOXA_SAMPLE}/package/version.json ${NOXA_SAMPLE}/server/version.json)
